#pragma once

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

    // Start-up; false when the main window could not be made.
    bool InitInstance();
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    // The printer that Print Setup configures and printing uses.
    QPrinter& GetPrinter();

    // The file the command line names: the arguments joined by single spaces, or empty when
    // there are none or the first begins with '-' (options).
    static std::string CommandLinePath(int argc, char** argv);

private:
    void RegisterCommands();
    void OnPrintSetup();

    int& m_argc;
    char** m_argv;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace app
