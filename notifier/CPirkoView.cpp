#include "CPirkoView.h"

#include "CAccessibleRole.h"
#include "CDialogUnits.h"
#include "CUpDownControl.h"
#include "NoteLineBreaks.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

QString ToQt(const std::string& str) {
    // Notes keep the CR LF of the file; the edit control wants plain line feeds.
    return QString::fromStdString(NoteForDisplay(str));
}

} // namespace

CPirkoView::CPirkoView(QWidget* pParent)
    : QWidget(pParent), m_pDateEdit(new QLineEdit(this)), m_pCurrentEdit(new QLineEdit(this)),
      m_pTotalEdit(new QLineEdit(this)), m_pNoteEdit(new QPlainTextEdit(this)),
      m_pSpin(new CUpDownControl(this)) {
    setObjectName("pirkoView");
    setProperty("controlId", 101);
    if (const char* pszTrace = std::getenv("ZELTO_TRACE"))
        m_strTrace = pszTrace;

    const CDialogUnits du;
    setFont(CDialogUnits::DialogFont());
    // The template was drawn for a narrower font: the form widens as a whole until the longest date
    // line fits control 1000 without scrolling.
    const int nNeeded = QFontMetrics(font()).horizontalAdvance("Wed.,  September  30th") + 12;
    const double fScale = std::max(1.0, nNeeded / static_cast<double>(du.X(69)));
    auto X = [&](int nDlu) { return static_cast<int>(du.X(nDlu) * fScale + 0.5); };
    // The two counts hold up to six digits (a large events file lists tens of thousands): each count
    // field widens by nWiden and the note and the spin below them follow, so the form keeps its lines.
    const int nCountWidth = QFontMetrics(font()).horizontalAdvance(QString(6, QChar('0'))) + 12;
    const int nWiden = std::max(0, nCountWidth - (X(90) - X(76)));
    m_sizeForm = QSize(X(105) + 2 * nWiden, du.Y(61));

    struct {
        QWidget* pWidget;
        const char* pszName;
        const char* pszAccessible;
        int nId, x, y, cx, cy;
        int nLeftShift, nRightShift; // in widths nWiden
    } const controls[] = {
        {m_pDateEdit, "dateLineEdit", "Date", 1000, 2, 2, 69, 14, 0, 0},
        {m_pCurrentEdit, "currentEdit", "Entry number", 1023, 76, 2, 14, 14, 0, 1},
        {m_pTotalEdit, "totalEdit", "Number of entries", 1002, 90, 2, 14, 14, 1, 2},
        {m_pNoteEdit, "noteEdit", "Note", 1001, 2, 16, 88, 42, 0, 1},
        {m_pSpin, "entrySpin", "Entries", 1006, 90, 16, 12, 42, 1, 2},
    };
    for (const auto& c : controls) {
        c.pWidget->setObjectName(c.pszName);
        c.pWidget->setAccessibleName(c.pszAccessible);
        c.pWidget->setProperty("controlId", c.nId);
        const int nLeft = X(c.x) + c.nLeftShift * nWiden;
        const int nRight = X(c.x + c.cx) + c.nRightShift * nWiden;
        c.pWidget->setGeometry(nLeft, du.Y(c.y), nRight - nLeft, du.Y(c.y + c.cy) - du.Y(c.y));
    }
    m_pDateEdit->setAlignment(Qt::AlignCenter);
    m_pCurrentEdit->setAlignment(Qt::AlignCenter);
    m_pTotalEdit->setAlignment(Qt::AlignCenter);
    m_pNoteEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pNoteEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form only shows: a click into an edit hands the focus on at once, and the edits keep the
    // standard arrow pointer. Tab reaches the date line and the note, to be read aloud.
    for (QWidget* p :
         std::initializer_list<QWidget*>{m_pDateEdit, m_pCurrentEdit, m_pTotalEdit, m_pNoteEdit}) {
        p->installEventFilter(this);
        p->setFocusPolicy(Qt::ClickFocus);
    }
    m_pDateEdit->setFocusPolicy(Qt::StrongFocus);
    m_pNoteEdit->setFocusPolicy(Qt::StrongFocus);
    m_pNoteEdit->setTabChangesFocus(true);
    setTabOrder(m_pSpin, m_pDateEdit);
    setTabOrder(m_pDateEdit, m_pNoteEdit);
    for (QLineEdit* p : {m_pDateEdit, m_pCurrentEdit, m_pTotalEdit}) {
        p->setReadOnly(true);
        p->setCursor(Qt::ArrowCursor);
    }
    m_pNoteEdit->setReadOnly(true);
    m_pNoteEdit->viewport()->setCursor(Qt::ArrowCursor);
    setFixedSize(m_sizeForm);

    connect(m_pSpin, &CUpDownControl::deltaPos, this, &CPirkoView::stepped);
}

CPirkoView::~CPirkoView() = default;

QSize CPirkoView::sizeHint() const {
    return m_sizeForm;
}

bool CPirkoView::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            emit editReadByKeyboard();
        else
            emit editFocused();
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CPirkoView::Show(const std::string& strDateLine, int nCurrent, const std::string& strNoteLine,
                      int nTotal) {
    m_pDateEdit->setText(ToQt(strDateLine));
    m_pDateEdit->setCursorPosition(0);
    m_pCurrentEdit->setText(QString::number(nCurrent));
    m_pNoteEdit->setPlainText(ToQt(strNoteLine));
    m_pTotalEdit->setText(QString::number(nTotal));
    // The up-down control, where the focus stays, names the entry: a screen reader speaks the change.
    const QString strEntry =
        QString("Entry %1 of %2, %3: %4")
            .arg(nCurrent)
            .arg(nTotal)
            .arg(m_pDateEdit->text().simplified(), m_pNoteEdit->toPlainText().simplified());
    CAccessibleRole::Rename(m_pSpin, strEntry);
    m_pSpin->SetShownValue(nCurrent, nTotal > 0 ? 1 : 0, nTotal);
    Trace(strDateLine, nCurrent, strNoteLine, nTotal);
}

void CPirkoView::FocusSpin() {
    m_pSpin->setFocus(Qt::OtherFocusReason);
}

void CPirkoView::Trace(const std::string& strDateLine, int nCurrent, const std::string& strNoteLine,
                       int nTotal) const {
    if (m_strTrace.empty())
        return;
    std::string strNote = strNoteLine;
    for (char& c : strNote)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    std::ofstream(m_strTrace, std::ios::app)
        << "show\t" << nCurrent << '\t' << nTotal << '\t' << strDateLine << '\t' << strNote << '\n';
}
