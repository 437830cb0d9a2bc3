// The form's search: the action button's "SEARCH..." collects the hits of both lists and puts the form
// into search mode (the form engine then steps the browse spinner through the hits), "EXIT  SEARCH"
// leaves it; and the "Find an Event..." command, which shows the first matching event in browse mode.
#pragma once

#include <QObject>

#include <functional>

class CSearchDlg;
class CZeltoView;

class CSearchCommand : public QObject {
    Q_OBJECT
public:
    explicit CSearchCommand(CZeltoView& view);

    void OnSearch();      // action button in browse mode
    void OnExitSearch();  // action button in search mode
    void OnFind();        // 57636
    bool CanFind() const; // enabling of 57636: not in search mode or edit mode

    // Tests replace the modal run; the default runs the dialog modally and returns IDOK or IDCANCEL.
    std::function<int(CSearchDlg&)> m_fnRunDialog;

private:
    CZeltoView& m_view;
};
