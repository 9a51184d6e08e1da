#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace gui {

// A scanner types a code and Enter, fast, wherever the keyboard is. Keys
// typed into an open question (outside its text fields and grids) are no
// answer to it: they are held, and when the last question has closed they
// are typed into the new line of the window that asked (its grid's empty
// first cell), or the user is told the scan was not taken. A question is
// answered by a click, or Alt and the underlined letter; Enter alone only
// where the question allows it, and never as the end of a scan.
class QuestionKeys : public QObject {
public:
    // Holds what is typed into the question while it lives.
    class Asking {
    public:
        Asking(QWidget* question, bool enterAnswers);
        ~Asking();
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
    };

    // What the user is told of a scan that was not taken.
    static QString notTakenText(const QString& typed);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct Question {
        QPointer<QWidget> widget;
        bool enterAnswers;
    };
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    static QuestionKeys& instance();
    const Question* questionOf(QWidget* widget) const;
    bool holds(const Question& question, int key, const QString& text) const;
    void deliverLater();
    void deliver();
    bool takesNewLine() const;
    void typeIntoWindow(const QList<Key>& keys);
    void tell(const QString& typed);

    QList<Question> m_questions;
    QList<Key> m_held;
    QPointer<QWidget> m_asking;
};

} // namespace gui
