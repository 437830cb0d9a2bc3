// What the engine asks of the notifier's window (form, frame and tray); tests record these calls.
#pragma once

class INotifierWindow {
public:
    virtual ~INotifierWindow() = default;
    // Pushes the engine's display members to the form's controls.
    virtual void UpdateData() = 0;
    // First build only: the frame shrinks to the form.
    virtual void FitFrameToForm() = 0;
    // Shows the window restored and brings it to the foreground.
    virtual void RestoreAndForeground() = 0;
    // Posted, so they act after the current tick: hide to the tray / close the program.
    virtual void PostMinimize() = 0;
    virtual void PostClose() = 0;
    // Reloads the events file; ends in the engine's ReloadFile.
    virtual void Reload() = 0;
    virtual bool HasTrayIcon() const = 0;
    virtual void UpdateTrayTip() = 0;
    // Window timers: id 1 presentation, id 2 sound queue; periods in milliseconds.
    virtual void SetTimer(unsigned nId, int nMilliseconds) = 0;
    virtual void KillTimer(unsigned nId) = 0;
    virtual void FocusSpin() = 0;
};
