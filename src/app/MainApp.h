#pragma once

#include "app/StartRequest.h"

#include <QApplication>

#include <memory>

class QPrinter;

namespace app {

class CMainFrame;

// The application: names the settings store, installs the engine's hooks (notices, code page),
// creates the one main window and opens the file named on the command line.
class CMainApp : public QApplication {
    Q_OBJECT

public:
    CMainApp(int& argc, char** argv);
    ~CMainApp() override;

    // Start-up: makes the main window and shows what the command line asked for; false when
    // the window could not be made.
    bool InitInstance(const StartRequest& request = {});
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    // The printer that Print Setup configures and printing uses.
    QPrinter& GetPrinter();

private:
    void RegisterCommands();
    void OnPrintSetup();

    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace app
