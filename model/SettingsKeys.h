// Every section and key of "Zelto.ini" with the default of the place that reads it.
// Names are matched without regard to case; where the programs read one spelling and write another,
// both are listed ("...Read" is the reader's spelling), so the file keeps the spelling it always had.
#pragma once

struct SIntKey {
    const char* pszSection;
    const char* pszKey;
    int nDefault;
};

struct SStringKey {
    const char* pszSection;
    const char* pszKey;
    const char* pszDefault;
};

namespace ZeltoKeys {

// [Default]: the manager's form and lists.
inline constexpr SIntKey kAdvance{"Default", "Advance", 4};         // 0..99 days
inline constexpr SIntKey kOrderingView{"Default", "Ordering", 1};   // at view creation
inline constexpr SIntKey kOrderingDialog{"Default", "Ordering", 0}; // when "Settings for Vessamo" opens
inline constexpr SIntKey kCalendar{"Default", "Calendar", 0};
inline constexpr SIntKey kPictures{"Default", "Pictures", 1};
inline constexpr SIntKey kMonthDayForm{"Default", "Month/Day form", 1};
inline constexpr SIntKey kTurbo{"Default", "Turbo", 1};       // smart calendar
inline constexpr SIntKey kPatience{"Default", "Patience", 1}; // 0..2, notifier sound order
inline constexpr SIntKey kHelp{"Default", "Help", 0};

// [autosave]: view creation reads the lower-case names, the settings dialog reads and writes the others.
inline constexpr SIntKey kAutosaveAddRead{"autosave", "add", 1};
inline constexpr SIntKey kAutosaveAdd{"Autosave", "Add", 1};
inline constexpr SIntKey kAutosaveDelRead{"autosave", "del", 0};
inline constexpr SIntKey kAutosaveDel{"Autosave", "Del", 0};
inline constexpr SIntKey kAutosaveEditRead{"autosave", "edit", 0};
inline constexpr SIntKey kAutosaveEdit{"Autosave", "Edit", 0};

// [sound]: "Saved.wav" after each save.
inline constexpr SIntKey kSaveSoundRead{"sound", "sound", 1};
inline constexpr SIntKey kSaveSound{"Sound", "Sound", 1};

// [Auto Delete]
inline constexpr SIntKey kAutoDelete{"Auto Delete", "Delete", 0};
inline constexpr SIntKey kAutoDeletePeriod{"Auto Delete", "Period", 30}; // 1..99 days

// [startup]: the notifier's behaviour. Both programs read the lower-case spelling; the manager's dialog
// writes the capitalised one. Where manager and notifier differ, each has its own default.
inline constexpr SIntKey kStartupAutomatedRead{"startup", "automated", 1};
inline constexpr SIntKey kStartupAutomated{"Startup", "Automated", 1};
inline constexpr SIntKey kStartupTimerStepRead{"startup", "timer_step", 3}; // 1..99 seconds
inline constexpr SIntKey kStartupTimerStep{"Startup", "Timer_step", 3};
inline constexpr SIntKey kStartupAutoclosingRead{"startup", "autoclosing", 1};
inline constexpr SIntKey kStartupAutoclosing{"Startup", "Autoclosing", 1};
inline constexpr SIntKey kStartupCyclesRead{"startup", "cycles", 3}; // 1..99
inline constexpr SIntKey kStartupCycles{"Startup", "Cycles", 3};
inline constexpr SIntKey kStartupBackgroundManager{"startup", "background", 0};
inline constexpr SIntKey kStartupBackgroundNotifier{"startup", "background", 1};
inline constexpr SIntKey kStartupBackground{"Startup", "Background", 0};
inline constexpr SIntKey kStartupAutoMinimize{"startup", "AutoMinimize", 1};
inline constexpr SIntKey kStartupAutoMinimizeWrite{"Startup", "AutoMinimize", 1};
inline constexpr SIntKey kStartupPeriodicNotifyManager{"startup", "Periodic Notify", 1};
inline constexpr SIntKey kStartupPeriodicNotifyNotifier{"startup", "Periodic Notify", 0};
inline constexpr SIntKey kStartupPeriodicNotify{"Startup", "Periodic Notify", 1};
inline constexpr SIntKey kStartupMinutesRead{"startup", "Minutes", 120}; // 1..600
inline constexpr SIntKey kStartupMinutes{"Startup", "Minutes", 120};
inline constexpr SIntKey kStartupSoundRead{"startup", "sound", 1};
inline constexpr SIntKey kStartupSound{"Startup", "Sound", 1};
inline constexpr SIntKey kStartupSoundOnceRead{"startup", "Sound Once", 0};
inline constexpr SIntKey kStartupSoundOnce{"Startup", "Sound Once", 0};
inline constexpr SIntKey kStartupTopmostRead{"startup", "topmost", 1};
inline constexpr SIntKey kStartupTopmost{"Startup", "Topmost", 1}; // also the notifier's read at placement
inline constexpr SIntKey kStartupTodayRead{"startup", "Today", 0}; // month * 100 + day, or 0
inline constexpr SIntKey kStartupToday{"Startup", "Today", 0};
// Desktop notifications of fired alarms (and of the day's list where there is no tray): 1 on, 0 off. A
// file without the key gets 1.
inline constexpr SIntKey kStartupNotifications{"Startup", "Notifications", 1};
// How long "Snooze" puts an alarm off: "10" or "10m" minutes, "30s" seconds (1 s .. 12 h). A file without
// the key (every file of the Windows programs) gets 10 minutes.
inline constexpr SStringKey kStartupSnooze{"Startup", "Snooze", ""};

// [Icons]: the manager's pictures.
inline constexpr SIntKey kIconsXMolecule{"Icons", "X_Molecule", 0}; // pixels
inline constexpr SIntKey kIconsYMolecule{"Icons", "Y_Molecule", 0};
inline constexpr SStringKey kIconsZumbit{"Icons", "Zumbit", ""}; // file in "Sounds", "" = built-in
inline constexpr SStringKey kIconsGrafful{"Icons", "Grafful", ""};
inline constexpr SStringKey kIconsMolecule{"Icons", "Molecule", ""};

// [Pictures]
inline constexpr SIntKey kPicturesMolecule{"Pictures", "Molecule", 1};
inline constexpr SIntKey kPicturesHandLeft{"Pictures", "Hand Left", 1};
inline constexpr SIntKey kPicturesHandUp{"Pictures", "Hand Up", 1};

// Window placement: [Position] is the manager's window, [Position StartUp] the notifier's.
inline constexpr char kSectionPosition[] = "Position";
inline constexpr char kSectionPositionStartUp[] = "Position StartUp";
inline constexpr SStringKey kPositionPlace{"Position", "Place", ""}; // "" lets the window system place it
inline constexpr SIntKey kPositionMinimized{"Position", "Minimized", 0};
inline constexpr SStringKey kPositionStartUpPlace{"Position StartUp", "Place", ""};
inline constexpr SIntKey kPositionStartUpMinimized{"Position StartUp", "Minimized", 0};

// [Sync]: the CalDAV synchronization, absent until "zeltoctl sync setup" or the manager's dialog writes it.
// The password never lies here: it is in the desktop's keyring, or PasswordCommand prints it.
inline constexpr SStringKey kSyncCollection{"Sync", "Collection", ""}; // the calendar collection's URL
inline constexpr SStringKey kSyncUser{"Sync", "User", ""};
inline constexpr SStringKey kSyncPasswordCommand{"Sync", "PasswordCommand", ""}; // argv, run without a shell
inline constexpr SIntKey kSyncAfterSave{"Sync", "AfterSave", 0}; // the manager runs a pass after each save

} // namespace ZeltoKeys

// File names in the program folder.
namespace ZeltoFiles {
inline constexpr char kIniFile[] = "Zelto.ini";
inline constexpr char kEventsFile[] = "Events.zlt";
inline constexpr char kSoundsFolder[] = "Sounds/";
inline constexpr char kHelpFolder[] = "Help/";
} // namespace ZeltoFiles
