/*
 * Checks that a waiting answer reaches the modal dialog opened after it, and that the test process
 * has its settings folder outside the user's own.
 */
#include "guisupport/ModalAnswer.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ModalAnswer, AnswersTheNextMessageBox)
{
    // Arranged first, because question() blocks in its own event loop until a button is clicked.
    guisupport::AnswerNextModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(QMessageBox::question(nullptr, "Trawlix", "Answer me?"), QMessageBox::No);
}

TEST(ModalAnswer, SettingsLiveInATemporaryFolder)
{
    EXPECT_FALSE(qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty());
    EXPECT_NE(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath() + "/.config");
}
