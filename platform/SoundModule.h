// What the programs and the sound module agree on. Playing through Qt Multimedia pulls in the audio
// server's client, decoders and Qt Network; they live in a module loaded at the first sound, so a start
// that plays nothing does not pay for them.
#pragma once

class ISoundService;
class QObject;

namespace SoundModule {

// File name of the module: beside the programs in a build tree, in the installed module folder once
// installed (CModuleLoader::Candidates).
inline constexpr char kFileName[] = "libzelto_sound.so";

// The entry point's name carries the version of this agreement: a module of another build that does
// not speak it is not used.
inline constexpr char kEntryPoint[] = "ZeltoCreateSoundService_1";

// Creates the service over Qt Multimedia (caller owns it; pszDefaultAlert as for CQtSoundService).
// *ppEvents receives the same object as a QObject, which emits soundEnded() when a sound has ended.
using FnCreate = ISoundService* (*)(const char* pszDefaultAlert, QObject** ppEvents);

} // namespace SoundModule
