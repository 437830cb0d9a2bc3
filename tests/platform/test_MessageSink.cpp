/*
 * Tests that CQtMessageSink::MessageBox shows a Qt message box with the sink's caption as its
 * title, the text unchanged, and an icon and buttons mapped from EMsgIcon and EMsgButtons. It must
 * also return the ID code of the button that answered. Before each blocking call, a zero-delay
 * timer is queued. The timer finds the modal box once its event loop runs, records what the box
 * shows and answers it, which lets the call return.
 */
#include "CQtMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the box showed, filled in by the timer callback and compared after MessageBox returns.
struct SSeen {
    QString strTitle, strText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> arrButtons;
};

// Answers the next message box by clicking nButton (NoButton: Escape), recording what it showed.
void AnswerNextBox(SSeen& seen, QMessageBox::StandardButton nButton) {
    // The lambda captures seen by reference, so seen must outlive the MessageBox call that
    // follows, as it does in each round of the loop.
    QTimer::singleShot(0, [&seen, nButton] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        seen.strTitle = pBox->windowTitle();
        seen.strText = pBox->text();
        seen.icon = pBox->icon();
        for (QAbstractButton* p : pBox->buttons())
            seen.arrButtons.push_back(pBox->standardButton(p));
        // reject() closes the box the way Escape does, and the last case expects IDCANCEL from it.
        if (nButton == QMessageBox::NoButton)
            pBox->reject();
        else
            pBox->button(nButton)->click();
    });
}

} // namespace

TEST(MessageSink, CaptionIconButtonsAndAnswers) {
    CQtMessageSink sink("Pirko");
    const struct {
        EMsgIcon icon;
        EMsgButtons buttons;
        QMessageBox::StandardButton nClick;
        QMessageBox::Icon qIcon;
        int nButtons;
        int nResult;
    } cases[] = {
        {EMsgIcon::Exclamation, EMsgButtons::Ok, QMessageBox::Ok, QMessageBox::Warning, 1, IDOK},
        {EMsgIcon::Information, EMsgButtons::OkCancel, QMessageBox::Cancel, QMessageBox::Information, 2,
         IDCANCEL},
        {EMsgIcon::Question, EMsgButtons::YesNo, QMessageBox::Yes, QMessageBox::Question, 2, IDYES},
        {EMsgIcon::Question, EMsgButtons::YesNo, QMessageBox::No, QMessageBox::Question, 2, IDNO},
        {EMsgIcon::Stop, EMsgButtons::YesNoCancel, QMessageBox::No, QMessageBox::Critical, 3, IDNO},
        {EMsgIcon::Question, EMsgButtons::YesNoCancel, QMessageBox::NoButton, QMessageBox::Question, 3,
         IDCANCEL},
    };
    for (const auto& c : cases) {
        SSeen seen;
        AnswerNextBox(seen, c.nClick);
        // The backslashes and tag-like text must come back character for character as the box's
        // text.
        EXPECT_EQ(sink.MessageBox("Path 'C:\\<b>x</b>' is invalid!?", c.icon, c.buttons), c.nResult);
        EXPECT_EQ(seen.strTitle, "Pirko");
        EXPECT_EQ(seen.strText, "Path 'C:\\<b>x</b>' is invalid!?");
        EXPECT_EQ(seen.icon, c.qIcon);
        EXPECT_EQ(seen.arrButtons.size(), c.nButtons);
    }
}
