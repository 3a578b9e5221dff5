#pragma once

#include "app/MainFrame.h"
#include "app/settings/SettingsStore.h"
#include "document/Doc.h"
#include "guisupport/ModalAnswer.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFile>
#include <QMessageBox>

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A main window made and shown for one test, active so that its keys reach it. It starts as
// at a first run, whatever the tests before left: no settings file (the windows of one test
// process share it) and the pointer away from where the window will be, so that no toolbar
// button is under it and shows its prompt.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(app::SettingsStore().FilePath());
        QCursor::setPos(0, 0);
        frame = std::make_unique<app::CMainFrame>();
        ASSERT_TRUE(frame->Create());
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    // A test that opens file after file in the same window: the changes to the open one are
    // dropped when the next opens.
    void DiscardChangesOnNextOpen()
    {
        if (!frame->GetActiveDocument()->IsModified())
            return;
        guisupport::AnswerNextModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Discard)->click();
        });
    }

    std::unique_ptr<app::CMainFrame> frame;
};
