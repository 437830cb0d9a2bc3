#include "CFormEngine.h"

#include "DateEngine.h"

EFormMode CFormEngine::ModeOf(bool bAddMode, bool bEditMode, bool bSearchMode) {
    if (bSearchMode)
        return EFormMode::Search;
    if (bEditMode)
        return EFormMode::Edit;
    return bAddMode ? EFormMode::Add : EFormMode::Browse;
}

CEvent* CFormEngine::ShownEvent(EFormMode mode, EventList* pList, int nPosition) {
    if ((mode != EFormMode::Browse && mode != EFormMode::Edit) || !pList)
        return nullptr;
    if (nPosition < 1 || nPosition > static_cast<int>(pList->size()))
        return nullptr;
    return (*pList)[static_cast<size_t>(nPosition - 1)].get();
}

SShownChange CFormEngine::ApplyToShown(EFormMode mode, CEvent* pShown,
                                       const std::function<void(CEvent&)>& fnChange, bool bNoticeMatters,
                                       bool bSaveOnEdit, std::time_t now) {
    SShownChange result;
    // Even an edit whose frequency buttons already point at the other list changes the event being
    // edited: it is the one the form shows until "FINISH  EDITING".
    if ((mode != EFormMode::Browse && mode != EFormMode::Edit) || !pShown)
        return result;
    fnChange(*pShown);
    result.bApplied = true;
    result.bTellNotifier = bNoticeMatters && IsDueToday(*pShown, now);
    result.bSaveNow = bSaveOnEdit;
    return result;
}
