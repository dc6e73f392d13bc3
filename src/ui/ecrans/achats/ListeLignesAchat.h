#pragma once

#include <QList>
#include <QWidget>

class L;
class QVBoxLayout;
struct LigneSaisie;

// The lines of a purchase being entered, one card each: the article, quantity times unit price, and a button that
// removes the line. UI thread.
class ListeLignesAchat final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListeLignesAchat)

public:
    explicit ListeLignesAchat(QWidget *parent = nullptr);
    ~ListeLignesAchat() override;

    void dessiner(const L &l, const QList<LigneSaisie> &lignes);

Q_SIGNALS:
    void retirer(qsizetype index);

private:
    QVBoxLayout *const m_colonne;
};
