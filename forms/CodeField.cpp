/*
 * Ties a numeric code field to its search button and description label. F3 and the button both
 * arrive at searchClick, which writes the chosen code and hands over to exitCheck; leaving the
 * field reaches exitCheck directly, so a code is described the same way whether typed or looked
 * up. The lookup, the description and the warning come from the callbacks in Settings.
 * makeCodeFieldControls builds the controls but connects nothing; a CodeField has to be
 * constructed on them for that.
 */
#include "forms/CodeField.h"

#include "forms/C_NumEdit.h"
#include "platform/format/FormatSettings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

namespace forms {

QString allText(Gender gender)
{
    return gender == Gender::Feminine ? QStringLiteral("<Todas>") : QStringLiteral("<Todos>");
}

CodeField::CodeField(TNumEdit* field, QAbstractButton* button, QLabel* label, Settings settings)
    : QObject(field), field_(field), button_(button), label_(label), settings_(std::move(settings))
{
    // Written without reading the field, so the field is expected to start at 0, as
    // makeCodeFieldControls leaves it.
    if (label_) label_->setText(allText(settings_.gender));
    ui::connect(field, &TNumEdit::OnExit, this, [this] { exitCheck(); });
    ui::connect(field, &TNumEdit::OnKeyDown, this,
                [this](int key, Qt::KeyboardModifiers modifiers) { keyDown(key, modifiers); });
    if (button_) {
        button_->setFocusPolicy(Qt::NoFocus); // a speed button: Tab and clicks leave the focus where it is
        ui::connect(button_.data(), &QAbstractButton::clicked, this, [this] { searchClick(); });
    }
}

void CodeField::keyDown(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F3) searchClick();
}

void CodeField::searchClick()
{
    // A disabled button blocks F3 as well; a filter with no button at all can still be searched by
    // F3.
    if (!field_ || (button_ && !button_->isEnabled())) return;
    // Runs before the focus moves, so a lookup ended here leaves focus and code as they were.
    if (settings_.beforeLookup) settings_.beforeLookup();
    field_->setFocus(Qt::OtherFocusReason);
    if (!settings_.lookup) return;
    const QVariant chosen = settings_.lookup();
    if (!chosen.isNull() && field_) {
        // A number is written the way the field writes its own values.
        bool numeric = false;
        const double v = chosen.toDouble(&numeric);
        // A text result keeps its own spelling even when it would convert: "0012" as a string is
        // written as "0012", not as 12.
        const bool isNumber = numeric && chosen.typeId() != QMetaType::QString;
        field_->setText(isNumber ? numedit::valueToText(v, field_->Decimals(),
                                                        display::FormatSettings::current().decimalSeparator)
                                 : chosen.toString());
    }
    // With Always, a cancelled lookup still checks the code already in the field.
    if (settings_.exitAfterLookup == ExitAfterLookup::Always || !chosen.isNull()) exitCheck();
}

void CodeField::exitCheck()
{
    if (!field_) return;
    const QString all = allText(settings_.gender);
    if (field_->Value() == 0) {
        if (label_) label_->setText(all);
        return;
    }
    // With no describe callback, each code other than 0 counts as unknown and gets the warning.
    const std::optional<QString> description = settings_.describe ? settings_.describe(*field_) : std::nullopt;
    if (description) {
        if (label_) label_->setText(*description);
        return;
    }
    ui::warning(settings_.invalidMessageNow ? settings_.invalidMessageNow() : settings_.invalidMessage);
    // The label describes no code now: "<Todos>" would claim no restriction while the
    // field (and a report printed now) holds the unknown code.
    if (label_) label_->clear();
    if (field_) field_->setFocus(Qt::OtherFocusReason);
}

double codeValue(const TNumEdit& field) { return static_cast<double>(field.Value()); }

CodeFieldControls makeCodeFieldControls(QWidget* parent, const CodeFieldNames& names, int labelWidth)
{
    auto* field = new TNumEdit(parent);
    field->setObjectName(names.field);
    field->setDecimals(0);
    field->setShowSeparator(true);
    field->setValue(0);
    field->setFixedWidth(80);

    auto* button = new QToolButton(parent);
    button->setObjectName(names.button);
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);

    auto* label = new QLabel(parent);
    label->setObjectName(names.label);
    label->setFixedWidth(labelWidth);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return {field, button, label};
}

} // namespace forms
