// The periodicity label of the form (1112): a sunken centred text that opens the custom periodicity
// dialog. It takes the keyboard focus (the form draws a focus frame round it) and opens on Space or Enter
// as on a left click; screen readers see a button named "Custom periodicity" and the text shown.
#pragma once

#include <QLabel>

class CPeriodicityLabel : public QLabel {
    Q_OBJECT
public:
    explicit CPeriodicityLabel(const QString& strText, QWidget* pParent = nullptr);

    // Shows strText and names the control after it.
    void SetText(const QString& strText);
    // The accessible name for a shown text: "Custom periodicity", then the text unless it is empty or
    // the prompt "Periods...".
    static QString AccessibleNameFor(const QString& strText);

public slots:
    void Activate(); // the click, Space, Enter and a screen reader's press

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
};
