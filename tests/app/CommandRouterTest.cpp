#include "app/CommandIds.h"
#include "app/CommandRouter.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

class CommandRouterTest : public ::testing::Test {
protected:
    QWidget window;
    app::CommandRouter router{&window};
    std::vector<const char*> ran;
};

TEST_F(CommandRouterTest, CommandWithoutHandlerIsDisabledAndDoesNotRun)
{
    EXPECT_FALSE(router.QueryState(app::id::kFileOpen).enabled);
    EXPECT_FALSE(router.Execute(app::id::kFileOpen));
    router.UpdateAction(app::id::kFileOpen);
    EXPECT_FALSE(router.Action(app::id::kFileOpen)->isEnabled());
}

TEST_F(CommandRouterTest, HandlerWithoutRuleIsAlwaysEnabled)
{
    router.Map(app::Target::Frame).On(app::id::kFileOpen, [this] { ran.push_back("frame"); });
    EXPECT_TRUE(router.QueryState(app::id::kFileOpen).enabled);
    EXPECT_TRUE(router.Execute(app::id::kFileOpen));
    EXPECT_EQ(ran, std::vector<const char*>{"frame"});
}

TEST_F(CommandRouterTest, RoutesViewThenDocumentThenFrameThenApplication)
{
    const app::Target order[] = {app::Target::App, app::Target::Frame, app::Target::Document,
        app::Target::View};
    const char* names[] = {"app", "frame", "document", "view"};
    for (int i = 0; i < 4; ++i) {
        router.Map(order[i]).On(app::id::kEditCopy, [this, name = names[i]] { ran.push_back(name); });
        router.Execute(app::id::kEditCopy);
    }
    EXPECT_EQ(ran, (std::vector<const char*>{"app", "frame", "document", "view"}));
}

TEST_F(CommandRouterTest, FirstRuleOnTheRouteDecidesAndADisabledCommandNeverRuns)
{
    bool allowed = false;
    router.Map(app::Target::Frame).On(app::id::kLineNumbers, [this] { ran.push_back("frame"); });
    router.Map(app::Target::Frame).OnUpdate(app::id::kLineNumbers, [](ui::CmdUI& ui) {
        ui.Enable(true);
    });
    router.Map(app::Target::View).OnUpdate(app::id::kLineNumbers, [&allowed](ui::CmdUI& ui) {
        ui.Enable(allowed);
        ui.SetCheck(true);
    });
    EXPECT_FALSE(router.Execute(app::id::kLineNumbers));
    EXPECT_TRUE(ran.empty());
    allowed = true;
    EXPECT_TRUE(router.Execute(app::id::kLineNumbers));
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(router.Action(app::id::kLineNumbers)->isChecked());
}

TEST_F(CommandRouterTest, TriggeringTheActionRunsTheCommand)
{
    router.Map(app::Target::App).On(app::id::kAppExit, [this] { ran.push_back("exit"); });
    router.UpdateAction(app::id::kAppExit);
    router.Action(app::id::kAppExit)->trigger();
    EXPECT_EQ(ran.size(), 1u);
}

} // namespace
