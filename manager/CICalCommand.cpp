/*
 * Connects the frame's Import and Export actions to a file chooser and then to ImportFile or
 * ExportFile. Import reads the whole file, converts it with CICalConverter, merges the events into
 * the document's one-time and periodic lists through CImportMerge, refreshes the view only when
 * something was added, and ends with a report. Export converts both lists to one text, replaces
 * the target file atomically and reports the count written and each event left out. The choosers
 * are replaceable std::function members; an empty path does nothing.
 */
#include "CICalCommand.h"

#include "AtomicFile.h"
#include "CICalConverter.h"
#include "CImportMerge.h"
#include "CImportReport.h"
#include "CMainFrame.h"
#include "CZeltoView.h"
#include "IClock.h"

#include <QAction>
#include <QFileDialog>

#include <fstream>
#include <sstream>

CICalCommand::CICalCommand(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
    setObjectName("icalCommand");
    // The folder is copied into both choosers here, so a later change to the services' folder does
    // not reach them.
    const QString strFolder = QString::fromStdString(frame.GetView()->Services().strProgramFolder);
    m_fnChooseImport = [this, strFolder] {
        return QFileDialog::getOpenFileName(&m_frame, "Import", strFolder,
                                            "iCalendar Files (*.ics);;All Files (*)");
    };
    m_fnChooseExport = [this, strFolder] {
        return QFileDialog::getSaveFileName(&m_frame, "Export", strFolder + "Events.ics",
                                            "iCalendar Files (*.ics);;All Files (*)");
    };
    // Action results are used unchecked, so both commands must already exist; the frame builds its
    // menus before constructing this object.
    connect(frame.Action(CMainFrame::ID_FILE_IMPORT), &QAction::triggered, this, &CICalCommand::OnImport);
    connect(frame.Action(CMainFrame::ID_FILE_EXPORT), &QAction::triggered, this, &CICalCommand::OnExport);
}

void CICalCommand::OnImport() {
    const QString strPath = m_fnChooseImport();
    if (!strPath.isEmpty())
        ImportFile(strPath.toStdString());
}

void CICalCommand::OnExport() {
    const QString strPath = m_fnChooseExport();
    if (!strPath.isEmpty())
        ExportFile(strPath.toStdString());
}

bool CICalCommand::ImportFile(const std::string& strPath) {
    CZeltoView& view = *m_frame.GetView();
    IMessageSink& sink = view.Services().sink;
    // The form's own work in progress would be dropped by the refresh below.
    if (view.Mode() == EFormMode::Search || view.Mode() == EFormMode::Edit) {
        sink.MessageBox("Please finish editing or exit the Search Mode\nbefore importing!",
                        EMsgIcon::Information);
        return false;
    }
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    // Binary mode passes the file's line endings to the converter unchanged.
    ss << in.rdbuf();
    // A file that could not be opened leaves the stream failed and is reported here.
    if (!in) {
        sink.MessageBox("The file could not be read:\n" + strPath);
        return false;
    }
    SICalImportOptions options;
    // The same instant is used for the conversion and for the merge.
    options.now = view.Services().clock.Now();
    // A file from elsewhere never makes the notifier start a program: no tasks here, ever.
    SICalImportResult result = CICalConverter::Import(ss.str(), options);
    if (!result.bOk) {
        sink.MessageBox("Nothing imported: " + strPath + "\nline " + std::to_string(result.nErrorLine) +
                        ": " + result.strError);
        return false;
    }
    CZeltoDoc& doc = view.GetDocument();
    const CImportMerge::SOutcome outcome =
        CImportMerge::Merge(doc.m_arrOneTime, doc.m_arrPeriodic, result.arrEvents, options.now);
    // Told before the refresh, which may order or purge the lists the pointers lie in.
    const std::string strReport = CImportReport::Format(result, outcome, false, false, false);
    bool bDue = false;
    // Stops asking IsDue once one added event is due.
    for (const CEvent* p : outcome.arrAdded)
        bDue = bDue || view.IsDue(*p);
    // When nothing was added, the view and the commands are left as they were; the report is still
    // shown.
    if (!outcome.arrAdded.empty()) {
        view.OnEventsImported(bDue);
        m_frame.UpdateCommandUi();
    }
    sink.MessageBox(strReport, EMsgIcon::Information);
    return true;
}

bool CICalCommand::ExportFile(const std::string& strPath) {
    CZeltoView& view = *m_frame.GetView();
    IMessageSink& sink = view.Services().sink;
    const CZeltoDoc& doc = view.GetDocument();
    std::vector<SICalRemark> arrSkipped;
    const std::string strText = CICalConverter::ExportCalendar(doc.m_arrOneTime, doc.m_arrPeriodic,
                                                               view.Services().clock.Now(), &arrSkipped);
    // strWhy is filled only on failure and lives only in this if statement.
    if (std::string strWhy; !ReplaceFileAtomically(strPath, strText, &strWhy)) {
        sink.MessageBox("The file could not be written:\n" + strPath + ": " + strWhy);
        return false;
    }
    // The count written is every event in both lists minus the skipped ones, for example 12 events
    // with 2 skipped reports 10.
    const std::size_t nAll = doc.m_arrOneTime.size() + doc.m_arrPeriodic.size();
    std::string strMessage =
        "Exported " + std::to_string(nAll - arrSkipped.size()) + " events to\n" + strPath;
    for (const SICalRemark& r : arrSkipped)
        strMessage += "\nLeft out \"" + r.strSummary + "\": " + r.strReason;
    sink.MessageBox(strMessage, EMsgIcon::Information);
    return true;
}
