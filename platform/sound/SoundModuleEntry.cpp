// The one exported symbol of the sound module.
#include "CQtSoundService.h"
#include "SoundModule.h"

#include <QtGlobal>

#include <memory>
#include <string_view>

extern "C" Q_DECL_EXPORT ISoundService* ZeltoCreateSoundService_1(const char* pszDefaultAlert,
                                                                  QObject** ppEvents) {
    auto pService = std::make_unique<CQtSoundService>(pszDefaultAlert ? pszDefaultAlert : "");
    *ppEvents = pService.get();
    return pService.release(); // the loading program owns it from here
}

// The exported name and type are the agreed ones.
static_assert(std::string_view(SoundModule::kEntryPoint) == "ZeltoCreateSoundService_1");
[[maybe_unused]] static constexpr SoundModule::FnCreate s_fnAgreed = &ZeltoCreateSoundService_1;
