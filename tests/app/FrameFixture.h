#pragma once

#include "app/MainFrame.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A main window made and shown for one test, active so that its keys reach it.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    std::unique_ptr<CMainFrame> frame;
};
