#include "gui/QuestionKeys.h"

#include "gui/BalloonTip.h"
#include "gui/GridView.h"
#include "gui/QtGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

namespace gui {

namespace {
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// How long the user sees that a scan was not taken.
constexpr int TellMilliseconds = 8000;
// How often a long run that asked is looked at again before keys are typed.
constexpr int BusyRetryMilliseconds = 100;
} // namespace

QuestionKeys& QuestionKeys::instance()
{
    static QuestionKeys* keys = [] {
        auto* made = new QuestionKeys;
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *keys;
}

QuestionKeys::Asking::Asking(QWidget* question, bool enterAnswers)
{
    QuestionKeys& keys = instance();
    if (keys.m_questions.isEmpty() && !keys.m_asking)
        keys.m_asking = QApplication::activeWindow();
    keys.m_questions.append({question, enterAnswers});
}

QuestionKeys::Asking::~Asking()
{
    QuestionKeys& keys = instance();
    keys.m_questions.removeLast();
    // Nothing held: the next question may be another window's.
    if (keys.m_questions.isEmpty() && keys.m_held.isEmpty())
        keys.m_asking = nullptr;
    keys.deliverLater();
}

QString QuestionKeys::notTakenText(const QString& typed)
{
    return QStringLiteral("«%1» ble ikke tatt inn: det kom mens et spørsmål var åpent. Skann eller skriv det på nytt.")
        .arg(typed);
}

const QuestionKeys::Question* QuestionKeys::questionOf(QWidget* widget) const
{
    for (auto q = m_questions.crbegin(); q != m_questions.crend(); ++q)
        if (q->widget && widget && (q->widget == widget || q->widget->isAncestorOf(widget)))
            return &*q;
    return nullptr;
}

bool QuestionKeys::holds(const Question& question, int key, const QString& text) const
{
    if (isEnter(key)) {
        // The Enter that ends a scan is held with it; a lone one may answer.
        const bool endsScan = !m_held.isEmpty() && !isEnter(m_held.last().key);
        return endsScan || !question.enterAnswers;
    }
    return !text.isEmpty() && text.at(0).isPrint();
}

bool QuestionKeys::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_questions.isEmpty())
        return false;
    auto* widget = qobject_cast<QWidget*>(object);
    const Question* question = questionOf(widget);
    if (!question)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Typed into a field of the question: a text box, a cell of its grid.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget))
        return false;
    if (!holds(*question, key->key(), key->text()))
        return false;
    m_held.append({key->key(), key->modifiers(), key->text()});
    return true;
}

void QuestionKeys::deliverLater()
{
    // After the code that asked has run on (and moved to the next line).
    if (m_questions.isEmpty() && !m_held.isEmpty())
        QTimer::singleShot(0, this, &QuestionKeys::deliver);
}

void QuestionKeys::deliver()
{
    if (!m_questions.isEmpty() || m_held.isEmpty())
        return;
    // A long run (an import that asked) goes on first.
    if (QApplication::overrideCursor()) {
        QTimer::singleShot(BusyRetryMilliseconds, this, &QuestionKeys::deliver);
        return;
    }
    // One scan at a time: the next waits for where the first one leads.
    qsizetype end = 0;
    while (end < m_held.size() && !isEnter(m_held.at(end).key))
        ++end;
    const QList<Key> scan = m_held.mid(0, end + 1);
    m_held.remove(0, std::min(end + 1, m_held.size()));

    QString typed;
    for (const Key& key : scan)
        typed += key.text;
    if (!typed.trimmed().isEmpty()) {
        if (takesNewLine())
            typeIntoWindow(scan);
        else
            tell(typed.trimmed());
    }
    if (m_held.isEmpty())
        m_asking = nullptr;
    else
        deliverLater();
}

bool QuestionKeys::takesNewLine() const
{
    if (!m_asking || !m_asking->isVisible() || QApplication::activeModalWidget())
        return false;
    // The keyboard is in the grid, not in a cell's editor, on an empty first cell.
    const auto* view = qobject_cast<GridView*>(m_asking->focusWidget());
    if (!view)
        return false;
    QtGrid& grid = view->grid();
    return grid.Col() == 1 && grid.Row() >= 1 && grid.cellText(1, grid.Row()).trimmed().isEmpty();
}

void QuestionKeys::typeIntoWindow(const QList<Key>& keys)
{
    const QPointer<QWidget> window = m_asking;
    for (const Key& key : keys) {
        // The first key opens the cell's editor, which takes the rest.
        QWidget* target = window ? window->focusWidget() : nullptr;
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
        if (QWidget* now = window ? window->focusWidget() : nullptr)
            QApplication::sendEvent(now, &release);
    }
}

void QuestionKeys::tell(const QString& typed)
{
    QApplication::beep();
    QWidget* over = m_asking ? m_asking.data() : QApplication::activeWindow();
    const QPoint at = over ? over->mapToGlobal(QPoint(over->width() / 4, over->height() / 2)) : QPoint();
    BalloonTip::show(at, notTakenText(typed), QStyle::SP_MessageBoxWarning, TellMilliseconds);
}

} // namespace gui
