/*
 * Setters of the window's simple controls: each stores the new value and emits changed() only when
 * it differs from the stored one, so a mirroring view redraws once per real change, while the
 * combo box's Clear and AddItem always emit.
 */
#include "component/sheet/Controls.h"

namespace component {

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void TextBox::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void Label::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit changed();
}

void CheckBox::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}

void ComboBox::Clear()
{
    m_captions.clear();
    m_data.clear();
    m_index = -1;
    emit changed();
}

void ComboBox::AddItem(const QString& caption, qint32 itemData)
{
    m_captions << caption;
    m_data << itemData;
    emit changed();
}

void ComboBox::setListIndex(int index)
{
    // Any index outside -1 to ListCount()-1 means no selection; for example 5 on a three-entry
    // list becomes -1.
    if (index < -1 || index >= ListCount())
        index = -1;
    if (index == m_index)
        return;
    m_index = index;
    emit changed();
}

} // namespace component
