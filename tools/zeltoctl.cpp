#include <cstdio>

int main() {
    std::fputs("usage: zeltoctl list|resave|today\n", stderr);
    return 2;
}
