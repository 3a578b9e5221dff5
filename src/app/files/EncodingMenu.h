#pragma once

#include <QMenu>

#include <functional>
#include <string>

class QActionGroup;

namespace app {

// View > Encoding: the encoding the open file is read in. "Detect" (the detector decides), the
// Unicode forms and the common legacy encodings, each checked when it is the file's choice, and
// "Other..." for any encoding ICU converts. Choosing one hands its name (empty: detect) to the
// window, which reads the file again in it.
class EncodingMenu : public QMenu {
    Q_OBJECT

public:
    struct Host {
        std::function<std::string()> chosen;            // the open file's choice; empty: detect
        std::function<std::string()> current;           // the encoding it is read in now
        std::function<void(const std::string&)> choose; // read the open file in it
    };

    EncodingMenu(Host host, QWidget* parent = nullptr);

    // The choice of an encoding from every name ICU knows, in a dialog that starts at the
    // current one; empty when cancelled.
    static std::string AskForOther(QWidget* parent, const std::string& current);

private:
    void AddChoice(const QString& text, const std::string& name);
    void CheckChosen();

    Host m_host;
    QActionGroup* m_group;
};

} // namespace app
