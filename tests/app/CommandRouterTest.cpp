/*
 * Checks how a command finds its handler and its enabled state. The tests map handlers and update
 * rules for a command id on one or more of the four targets, then run it through Execute or its
 * QAction. Handlers add a name to `ran`, so its contents tell which of them ran and in what order.
 */
#include "app/commands/CommandRouter.h"
#include "ui/CommandIds.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

class CommandRouterTest : public ::testing::Test {
protected:
    // Declared before the router, which is given its address, so it is destroyed after the router.
    QWidget window;
    app::CommandRouter router{&window};
    std::vector<const char*> ran;
};

TEST_F(CommandRouterTest, CommandWithoutHandlerIsDisabledAndDoesNotRun)
{
    EXPECT_FALSE(router.QueryState(ui::id::kFileOpen).enabled);
    EXPECT_FALSE(router.Execute(ui::id::kFileOpen));
    router.UpdateAction(ui::id::kFileOpen);
    EXPECT_FALSE(router.Action(ui::id::kFileOpen)->isEnabled());
}

TEST_F(CommandRouterTest, HandlerWithoutRuleIsAlwaysEnabled)
{
    router.Map(app::Target::Frame).On(ui::id::kFileOpen, [this] { ran.push_back("frame"); });
    EXPECT_TRUE(router.QueryState(ui::id::kFileOpen).enabled);
    EXPECT_TRUE(router.Execute(ui::id::kFileOpen));
    EXPECT_EQ(ran, std::vector<const char*>{"frame"});
}

TEST_F(CommandRouterTest, RoutesViewThenDocumentThenFrameThenApplication)
{
    const app::Target order[] = {app::Target::App, app::Target::Frame, app::Target::Document,
        app::Target::View};
    const char* names[] = {"app", "frame", "document", "view"};
    for (int i = 0; i < 4; ++i) {
        // Targets are added from the end of the route to its start. After each addition the newest
        // handler is the one that runs, and it runs alone: four calls leave four names, not 1 + 2
        // + 3 + 4 = 10.
        router.Map(order[i]).On(ui::id::kEditCopy,
            [this, name = names[i]] { ran.push_back(name); });
        router.Execute(ui::id::kEditCopy);
    }
    EXPECT_EQ(ran, (std::vector<const char*>{"app", "frame", "document", "view"}));
}

TEST_F(CommandRouterTest, FirstRuleOnTheRouteDecidesAndADisabledCommandNeverRuns)
{
    bool allowed = false;
    router.Map(app::Target::Frame).On(ui::id::kLineNumbers, [this] { ran.push_back("frame"); });
    router.Map(app::Target::Frame).OnUpdate(ui::id::kLineNumbers, [](ui::CmdUI& ui) {
        ui.Enable(true);
    });
    router.Map(app::Target::View).OnUpdate(ui::id::kLineNumbers, [&allowed](ui::CmdUI& ui) {
        ui.Enable(allowed);
        ui.SetCheck(true);
    });
    // The frame has the handler and a rule that says yes, but the view comes first on the route
    // and its rule says no.
    EXPECT_FALSE(router.Execute(ui::id::kLineNumbers));
    EXPECT_TRUE(ran.empty());
    allowed = true;
    EXPECT_TRUE(router.Execute(ui::id::kLineNumbers));
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_TRUE(router.Action(ui::id::kLineNumbers)->isChecked());
}

TEST_F(CommandRouterTest, TriggeringTheActionRunsTheCommand)
{
    router.Map(app::Target::App).On(ui::id::kAppExit, [this] { ran.push_back("exit"); });
    // A disabled QAction ignores trigger(), so its state is brought up to date first.
    router.UpdateAction(ui::id::kAppExit);
    router.Action(ui::id::kAppExit)->trigger();
    EXPECT_EQ(ran.size(), 1u);
}

} // namespace
