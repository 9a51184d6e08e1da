#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

namespace component {

// The simple controls of a window: their state lives here, so the form's
// handlers run the same with a Qt view or with none (tests). A view mirrors
// each control (changed()) and hands the user's input back through the
// setters and the form's event handlers. Geometry is in twips within the
// window's client area, reported by the view once it has laid them out.
class Control : public QObject {
    Q_OBJECT
public:
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& twips) { m_geometry = twips; }

signals:
    void changed();

private:
    bool m_enabled = true;
    QRect m_geometry;
};

class TextBox : public Control {
    Q_OBJECT
public:
    explicit TextBox(const QString& text = QString()) : m_text(text) {}
    QString Text() const { return m_text; }
    void setText(const QString& text);

private:
    QString m_text;
};

class Label : public Control {
    Q_OBJECT
public:
    explicit Label(const QString& caption = QString()) : m_caption(caption) {}
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

private:
    QString m_caption;
};

class Button : public Label {
    Q_OBJECT
public:
    using Label::Label;
};

class CheckBox : public Label {
    Q_OBJECT
public:
    using Label::Label;
    bool Value() const { return m_value; }
    void setValue(bool value);

private:
    bool m_value = false;
};

// A drop-down list: entries with a caption and a number (ItemData);
// ListIndex from 0, -1 for none.
class ComboBox : public Control {
    Q_OBJECT
public:
    void Clear();
    void AddItem(const QString& caption, qint32 itemData);
    int ListCount() const { return int(m_captions.size()); }
    QString List(int index) const { return m_captions.value(index); }
    qint32 ItemData(int index) const { return m_data.value(index); }
    int ListIndex() const { return m_index; }
    void setListIndex(int index);
    // The selected entry's caption; empty when none is selected.
    QString Text() const { return List(m_index); }

private:
    QStringList m_captions;
    QVector<qint32> m_data;
    int m_index = -1;
};

} // namespace component
