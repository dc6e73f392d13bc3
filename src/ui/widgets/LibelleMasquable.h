#pragma once

#include <QLabel>

// A label shown only while it holds a text, whenever the text is set: a dialog's title or message set after the
// dialog was built (at its first show, or again for a new language) appears at once, and an empty one takes no room
// in its layout. Set the text through this class: QLabel::setText is not virtual, so a QLabel pointer would change
// the text without the visibility. UI thread.
class LibelleMasquable final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibelleMasquable)

public:
    explicit LibelleMasquable(QWidget *parent = nullptr);
    LibelleMasquable(const QString &texte, QWidget *parent);
    ~LibelleMasquable() override;

    void setText(const QString &texte);
    void clear();
};
