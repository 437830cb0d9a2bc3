// The start-up sequence: the events file made sure of, its messages, then the load.
#include "CStartup.h"
#include "FakeMessageSink.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupLoad, MissingFileIsCreatedEmptyAndReported) {
    CTempFolder folder;
    // Both icons are tried, and the file is removed first each time so the load must create it
    // again.
    for (const EMsgIcon icon : {EMsgIcon::Information, EMsgIcon::Exclamation}) {
        std::filesystem::remove(folder / "Events.zlt");
        FakeMessageSink sink;
        CEventDocument doc;
        // A newly created file still counts as a good load: the call returns true, with one
        // message that carries the icon passed in.
        EXPECT_TRUE(StartupLoad(folder.Path(), doc, sink, icon));
        ASSERT_EQ(sink.m_arrMessages.size(), 1u);
        EXPECT_EQ(sink.m_arrMessages[0].strText, "Data File is Empty!");
        EXPECT_EQ(sink.m_arrMessages[0].icon, icon);
        EXPECT_TRUE(doc.m_arrOneTime.empty());
        EXPECT_TRUE(doc.m_arrPeriodic.empty());
        EXPECT_TRUE(std::filesystem::exists(folder / "Events.zlt"));
        EXPECT_EQ(std::filesystem::file_size(folder / "Events.zlt"), 0u);
        // The document keeps the created file's path, which is the folder with "Events.zlt" added.
        EXPECT_EQ(doc.GetPathName(), folder / "Events.zlt");
    }
}

TEST(StartupLoad, ExistingFileOfAnySpellingIsLoadedUntouched) {
    CTempFolder folder;
    const std::string bytes = Fixture("one-then-two.zlt");
    // The file is written as "events.zlt", and the load must find it under that spelling instead
    // of making a new "Events.zlt".
    WriteBytes(folder / "events.zlt", bytes);
    FakeMessageSink sink;
    CEventDocument doc;
    EXPECT_TRUE(StartupLoad(folder.Path(), doc, sink, EMsgIcon::Information));
    EXPECT_TRUE(sink.Texts().empty());
    // The fixture holds one one-time event and two periodic events.
    EXPECT_EQ(doc.m_arrOneTime.size(), 1u);
    EXPECT_EQ(doc.m_arrPeriodic.size(), 2u);
    EXPECT_EQ(doc.GetPathName(), folder / "events.zlt");
    EXPECT_EQ(ReadBytes(folder / "events.zlt"), bytes);
    EXPECT_FALSE(std::filesystem::exists(folder / "Events.zlt"));
}

TEST(StartupLoad, FailuresGiveTheirMessages) {
    CTempFolder folder;
    {
        FakeMessageSink sink;
        CEventDocument doc;
        // The folder does not exist, so the file can be neither opened nor created.
        EXPECT_FALSE(StartupLoad(folder / "no such folder/", doc, sink, EMsgIcon::Information));
        ASSERT_EQ(sink.m_arrMessages.size(), 1u);
        EXPECT_EQ(sink.m_arrMessages[0].strText, "Data file could not be opened! " +
                                                     (folder / "no such folder/Events.zlt") +
                                                     ": No such file or directory.");
        // Failure messages use the exclamation icon, whatever icon was passed in.
        EXPECT_EQ(sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
    }
    {
        // A file that is in fact a folder cannot be opened for writing either.
        CTempFolder other;
        std::filesystem::create_directory(other / "Events.zlt");
        FakeMessageSink sink;
        CEventDocument doc;
        // Here too the load returns false and gives just one message.
        EXPECT_FALSE(StartupLoad(other.Path(), doc, sink, EMsgIcon::Information));
        EXPECT_EQ(sink.Texts(),
                  std::vector<std::string>{"Data file could not be opened! " + (other / "Events.zlt") +
                                           ": a folder, not a regular file."});
    }
    {
        // The first 60 bytes of a good file make a cut-off file, which is read as a wrong format.
        WriteBytes(folder / "Events.zlt", Fixture("one-then-two.zlt").substr(0, 60));
        FakeMessageSink sink;
        CEventDocument doc;
        // An event already in the document shows that a failed load empties both lists.
        doc.m_arrOneTime.push_back(std::make_unique<CEvent>());
        EXPECT_FALSE(StartupLoad(folder.Path(), doc, sink, EMsgIcon::Information));
        EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Unexpected file format."});
        EXPECT_TRUE(doc.m_arrOneTime.empty());
        EXPECT_TRUE(doc.m_arrPeriodic.empty());
    }
}

} // namespace
