// The manager's start as the program runs it: the events load beside the building of the window, and the
// messages of that work shown where they belong (the load's before any window, the date update's over the
// window before it is shown). Real message boxes, answered by a timer.
#include "CZeltoApp.h"
#include "DateEngine.h"
#include "ViewTestKit.h"

#include <QMessageBox>

namespace {

struct SShownBox {
    std::string strText;
    QWidget* pParent;   // the box's parent window
    bool bFrameExisted; // the main window had been made when the box came
    bool bFrameVisible; // ... and was on the screen
};

QWidget* MainFrame() {
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == "mainFrame")
            return p;
    return nullptr;
}

class ZeltoAppStart : public CViewFixture {
protected:
    ZeltoAppStart() : m_strAppName(QApplication::applicationName()) {
        // Each box is noted and closed with OK as soon as it is up.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox)
                return;
            QWidget* pFrame = MainFrame();
            m_arrBoxes.push_back({pBox->text().toStdString(), pBox->parentWidget(), pFrame != nullptr,
                                  pFrame && pFrame->isVisible()});
            pBox->done(QMessageBox::Ok);
        });
        m_timer.start(10);
    }
    ~ZeltoAppStart() override { QApplication::setApplicationName(m_strAppName); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> arr;
        for (const auto& box : m_arrBoxes)
            arr.push_back(box.strText);
        return arr;
    }

    QString m_strAppName;
    QTimer m_timer;
    std::vector<SShownBox> m_arrBoxes;
};

TEST_F(ZeltoAppStart, DamagedFileIsReportedWithoutAWindowAndEndsTheStart) {
    WriteEvents("not an events file");
    {
        CZeltoApp app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(MainFrame(), nullptr) << "the window built beside the load is gone";
        EXPECT_TRUE(app.m_doc.m_arrOneTime.empty());
        EXPECT_TRUE(app.m_doc.m_arrPeriodic.empty());
    }
    ASSERT_EQ(Texts(), std::vector<std::string>{"Unexpected file format."});
    EXPECT_EQ(m_arrBoxes[0].pParent, nullptr);
    EXPECT_FALSE(m_arrBoxes[0].bFrameVisible);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Folder() + "Zelto.ini"))) << "nothing written";
}

TEST_F(ZeltoAppStart, DateUpdateMessageComesOverTheWindowBeforeItIsShown) {
    // A periodic event of unknown frequency among good ones: its date cannot be brought up to date.
    WriteEvents(EventsBytes({{2024, 5, 10, 0, "Today", 0}},
                            {{2024, 1, 1, 4, "Unknown frequency", 5}, {2023, 5, 12, 4, "Yearly", 3}}));
    CZeltoApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Texts(), std::vector<std::string>{MSG_UPDATE_ERROR});
    EXPECT_TRUE(m_arrBoxes[0].bFrameExisted);
    EXPECT_FALSE(m_arrBoxes[0].bFrameVisible);
    EXPECT_EQ(m_arrBoxes[0].pParent, MainFrame());
    ASSERT_NE(MainFrame(), nullptr);
    EXPECT_TRUE(MainFrame()->isVisible());
    EXPECT_EQ(app.m_doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(app.m_doc.m_arrPeriodic.size(), 2u);
}

TEST_F(ZeltoAppStart, EmptyFileIsReportedBeforeTheWindowWhichThenOpens) {
    WriteEvents("");
    CZeltoApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(Texts(), std::vector<std::string>{"Data File is Empty!"});
    EXPECT_EQ(m_arrBoxes[0].pParent, nullptr);
    EXPECT_FALSE(m_arrBoxes[0].bFrameVisible);
    ASSERT_NE(MainFrame(), nullptr);
    EXPECT_TRUE(MainFrame()->isVisible());
}

} // namespace
