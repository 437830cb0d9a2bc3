#include "CCompactText.h"

#include "CSmallBlockPool.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

constexpr unsigned char kLongLength = 0xFF;
constexpr std::size_t kLongHeader = 1 + sizeof(std::uint32_t);

// One byte of length keeps the block of a typical note within the allocator's next smaller size.
std::size_t HeaderSize(std::size_t n) {
    return n < kLongLength ? 1 : kLongHeader;
}

char* NewBlock(std::string_view s) {
    if (s.empty())
        return nullptr;
    // The events file counts a text's bytes in 32 bits; nothing longer can be stored or loaded.
    if (s.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("CCompactText: text longer than 4 GiB");
    const std::size_t nHeader = HeaderSize(s.size());
    auto* p = static_cast<char*>(CSmallBlockPool::Allocate(nHeader + s.size() + 1));
    if (nHeader == 1) {
        p[0] = static_cast<char>(s.size());
    } else {
        p[0] = static_cast<char>(kLongLength);
        const auto n = static_cast<std::uint32_t>(s.size());
        std::memcpy(p + 1, &n, sizeof n);
    }
    std::memcpy(p + nHeader, s.data(), s.size());
    p[nHeader + s.size()] = '\0';
    return p;
}

} // namespace

CCompactText::CCompactText(std::string_view s) : m_pBlock(NewBlock(s)) {}

CCompactText::CCompactText(const CCompactText& other) : m_pBlock(NewBlock(other.view())) {}

CCompactText& CCompactText::operator=(std::string_view s) {
    // Built aside first: s may point into this very block.
    CCompactText copy(s);
    swap(copy);
    return *this;
}

CCompactText& CCompactText::operator=(const CCompactText& other) {
    if (this != &other)
        *this = other.view();
    return *this;
}

CCompactText& CCompactText::operator=(CCompactText&& other) noexcept {
    CCompactText moved(std::move(other));
    swap(moved);
    return *this;
}

CCompactText::~CCompactText() {
    clear();
}

std::size_t CCompactText::size() const noexcept {
    if (!m_pBlock)
        return 0;
    const auto nFirst = static_cast<unsigned char>(m_pBlock[0]);
    if (nFirst != kLongLength)
        return nFirst;
    std::uint32_t n = 0;
    std::memcpy(&n, m_pBlock + 1, sizeof n);
    return n;
}

const char* CCompactText::data() const noexcept {
    if (!m_pBlock)
        return "";
    return m_pBlock + (static_cast<unsigned char>(m_pBlock[0]) != kLongLength ? 1 : kLongHeader);
}

void CCompactText::clear() noexcept {
    const std::size_t n = size();
    CSmallBlockPool::Release(m_pBlock, HeaderSize(n) + n + 1);
    m_pBlock = nullptr;
}

void CCompactText::swap(CCompactText& other) noexcept {
    char* p = m_pBlock;
    m_pBlock = other.m_pBlock;
    other.m_pBlock = p;
}

std::ostream& operator<<(std::ostream& os, const CCompactText& text) {
    return os << text.view();
}
