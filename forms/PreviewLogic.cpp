/*
 * Turns input of the report preview into decisions and touches no widget: keys become actions,
 * zoom-list texts become zoom settings, and a numeric field value becomes a page number. The
 * functions share no state, so they can be called in whatever order suits the window. The zoom
 * pair does depend on matching texts, since an item is recognised by its exact label.
 */
#include "forms/PreviewLogic.h"

#include <QCoreApplication>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace preview {

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out first, so Ctrl with a keypad End still counts as Ctrl alone,
    // while Ctrl+Shift does not.
    const bool onlyCtrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyAction::GotoTypedPage;
    case Qt::Key_PageUp: return KeyAction::PageUp;
    case Qt::Key_PageDown: return KeyAction::PageDown;
    // Home and End are the only keys that look at the modifiers; the other cases act the same with
    // or without them.
    case Qt::Key_End: return onlyCtrl ? KeyAction::LastPage : KeyAction::ScrollBottom;
    case Qt::Key_Home: return onlyCtrl ? KeyAction::FirstPage : KeyAction::ScrollTop;
    case Qt::Key_Left: return KeyAction::LineLeft;
    case Qt::Key_Up: return KeyAction::LineUp;
    case Qt::Key_Right: return KeyAction::LineRight;
    case Qt::Key_Down: return KeyAction::LineDown;
    default: return KeyAction::None;
    }
}

QStringList zoomItems()
{
    // Each label must also be known to zoomForItem, character for character, or choosing it yields
    // no zoom.
    return {QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
            QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            QStringLiteral("100%"), QStringLiteral("150%")};
}

std::optional<Zoom> zoomForItem(const QString& text)
{
    if (text == QStringLiteral("Largura da Página")) return Zoom{Zoom::Kind::PageWidth};
    if (text == QStringLiteral("Página Inteira")) return Zoom{Zoom::Kind::WholePage};
    if (text == QStringLiteral("Tamanho Normal")) return Zoom{Zoom::Kind::Percentage, 100};
    // The comparison is exact: "75%" gives 75, while "75" or "75 %" falls through to nullopt.
    for (int percent : {10, 25, 50, 75, 100, 150})
        if (text == QString::number(percent) + QLatin1Char('%')) return Zoom{Zoom::Kind::Percentage, percent};
    return std::nullopt;
}

int pageNumberOf(numedit::Number value, QChar decimalSeparator)
{
    constexpr auto lowest = static_cast<numedit::Number>(std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<numedit::Number>(std::numeric_limits<int>::max());
    // The range is checked before the cast, because converting an out-of-range floating value to
    // int is undefined. NaN and infinity fail isfinite, so 3 returns 3 while 2.5 goes on to the
    // error.
    if (std::isfinite(value) && value == std::trunc(value) && value >= lowest && value <= highest)
        return static_cast<int>(value);
    // The shortest text that reads back as the value, with the locale's separator.
    char buffer[64];
    // to_chars writes no terminating null, so the text length comes from the returned end pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value)).ptr;
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
    // to_chars writes a point whatever the locale; with a comma as separator, 2.5 is reported as
    // '2,5'.
    text.replace(QLatin1Char('.'), decimalSeparator);
    throw std::invalid_argument(
        QCoreApplication::translate("TF_Preview", "'%1' não é um valor inteiro válido.").arg(text).toStdString());
}

} // namespace preview
