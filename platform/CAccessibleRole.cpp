/*
 * Assigns accessibility roles through a widget property that one installed factory reads when Qt
 * builds a widget's interface. The factory chooses the spin, combo or plain role wrapper, and the
 * plain wrapper gives a press action to widgets that have an Activate slot.
 */
#include "CAccessibleRole.h"

#include "CAccessibleCombo.h"
#include "CAccessibleSpin.h"

#include <QComboBox>
#include <QWidget>

namespace {

constexpr const char* kRoleProperty = "zeltoAccessibleRole";

// Returning null for objects without the property lets Qt fall back to its own interfaces. The
// spin-box role wins for any widget, and the combo-box role on a widget that is not a QComboBox
// gets the plain wrapper.
QAccessibleInterface* RoleFactory(const QString& /*strClass*/, QObject* pObject) {
    if (!pObject || !pObject->isWidgetType())
        return nullptr;
    const QVariant role = pObject->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    auto* pWidget = static_cast<QWidget*>(pObject);
    const auto r = static_cast<QAccessible::Role>(role.toInt());
    if (r == QAccessible::SpinBox)
        return new CAccessibleSpin(pWidget);
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && r == QAccessible::ComboBox)
        return new CAccessibleCombo(pCombo);
    return new CAccessibleRole(pWidget, r);
}

// Looks the slot up by its normalized signature at run time, so a widget class needs no common
// base to offer the action.
bool HasActivate(const QWidget* p) {
    return p->metaObject()->indexOfMethod("Activate()") >= 0;
}

} // namespace

CAccessibleRole::CAccessibleRole(QWidget* pWidget, QAccessible::Role role)
    : QAccessibleWidget(pWidget, role) {}

void CAccessibleRole::Set(QWidget* pWidget, QAccessible::Role role) {
    // One factory for the program; Qt asks it before its own for every object.
    static const bool bInstalled = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    (void)bInstalled;
    // The factory reads this property only when Qt creates the widget's interface.
    pWidget->setProperty(kRoleProperty, static_cast<int>(role));
}

void CAccessibleRole::Rename(QWidget* pWidget, const QString& strName) {
    // An unchanged name sends no notice, which keeps screen readers from repeating it.
    if (pWidget->accessibleName() == strName)
        return;
    pWidget->setAccessibleName(strName);
    QAccessibleEvent event(pWidget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QStringList CAccessibleRole::actionNames() const {
    if (!HasActivate(widget()))
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void CAccessibleRole::doAction(const QString& strAction) {
    // The slot is invoked by name and checked again here, so a press on a widget without Activate
    // falls through to the base class.
    if (strAction == pressAction() && HasActivate(widget()))
        QMetaObject::invokeMethod(widget(), "Activate");
    else
        QAccessibleWidget::doAction(strAction);
}
