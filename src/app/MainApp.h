#pragma once

#include "app/SingleInstance.h"
#include "app/StartRequest.h"

#include <QApplication>

#include <memory>
#include <vector>

class QPrinter;

namespace app {

class CMainFrame;

// The application: names the settings store, installs the engine's hooks (notices, code page),
// creates the one main window and shows what the command line names. One program runs per
// user and display: a later start's files and folder come to its window (SingleInstance).
class CMainApp : public QApplication {
    Q_OBJECT

public:
    CMainApp(int& argc, char** argv);
    ~CMainApp() override;

    // Hands the request to the program already running on this display, unless it asks for a
    // window of its own; true when it was taken there (this start then ends). Otherwise this
    // program takes the requests of later starts.
    bool HandOver(const StartRequest& request);
    // Start-up: makes the main window and shows what the command line asked for; false when
    // the window could not be made.
    bool InitInstance(const StartRequest& request = {});
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    // The printer that Print Setup configures and printing uses.
    QPrinter& GetPrinter();

private:
    void RegisterCommands();
    void OnPrintSetup();
    // Shows the requests that later starts handed over, once the window is there and not busy
    // (a file opening or saving); until then they wait.
    void ShowHandedOver();
    void BringToFront(const std::string& activationToken);

    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<SingleInstance> m_instance;
    std::vector<StartRequest> m_handedOver;
};

} // namespace app
