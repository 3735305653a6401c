/*
 * Tags boxes with an input-method name and gathers the names found in the desktop's environment
 * variables.
 */
#include "platform/ui/inputmethod.h"

#include <QWidget>

namespace kelb::ui {

void ApplyImeName(const QString& name, const QList<QWidget*>& boxes) {
    for (QWidget* box : boxes)
        box->setProperty(kImeNameProperty, name);
}

QStringList installedInputMethods() {
    QStringList names;
    // Blank values, "none" and repeats are dropped here, so an XMODIFIERS of "@im=fcitx" adds
    // nothing when QT_IM_MODULE already gave "fcitx".
    auto add = [&names](QString name) {
        name = name.trimmed();
        if (!name.isEmpty() && name != QLatin1String("none") && !names.contains(name)) names << name;
    };
    add(qEnvironmentVariable("QT_IM_MODULE"));
    add(qEnvironmentVariable("GTK_IM_MODULE"));
    // XMODIFIERS holds "@im=<name>", possibly among other modifiers.
    for (const QString& part : qEnvironmentVariable("XMODIFIERS").split(QLatin1Char('@'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1String("im="))) add(part.mid(3));
    return names;
}

} // namespace kelb::ui
