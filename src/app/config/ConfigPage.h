#pragma once

#include "app/settings/Settings.h"

#include <QFormLayout>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLineEdit;

namespace app {

// One page of the configuration sheet: a field for each setting that kSettingsSchema puts on
// the page, in the schema's order, labelled and checked as the schema says.
class ConfigPage : public QWidget {
    Q_OBJECT

public:
    ConfigPage(SettingPage page, QFormLayout::FieldGrowthPolicy growth, QWidget* parent = nullptr);

    SettingPage Page() const { return m_page; }

    // Shows the values in the fields.
    void ToControls(const Settings& values);
    // Reads the fields into values, in their order. A field that holds no acceptable value is
    // refused with its message and the focus goes back to it; values are then left as they were
    // and the result is false.
    bool FromControls(Settings& values) const;

    // The entry field or check box of the setting kSettingsSchema[index]; null when the page
    // has none.
    QLineEdit* Field(std::size_t index) const;
    QCheckBox* Box(std::size_t index) const;

private:
    struct Bound {
        std::size_t index;
        QLineEdit* field; // for SettingField::Line
        QCheckBox* box;   // for the check boxes
    };

    void AddField(QFormLayout* layout, std::size_t index);
    void LineUpBoxesWithTextOnTheLeft();
    static bool ReadField(const Bound& bound, Settings& values);

    SettingPage m_page;
    std::vector<Bound> m_bound;
};

} // namespace app
