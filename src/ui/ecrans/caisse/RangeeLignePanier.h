#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class ChampTexte;
class QColor;
class DispositionFlux;
class Fournisseurs;
class Puce;
class QLabel;
class QToolButton;

// One line of the cart sheet. Made once per packaging id (`cle`); the sheet fills it and gives its children keys
// that follow the line's index at each redraw.
class RangeeLignePanier final : public QWidget
{
public:
    RangeeLignePanier(const QString &conditionnementId, QWidget *parent);

    // The thumbnail, once: the article's photo, or an inventory icon on a tint of the accent colour.
    void definirVignette(Fournisseurs &fournisseurs, const std::optional<QString> &photo, const QColor &accent);

    const QString cle;
    QWidget *const vignette;
    QLabel *const nom;
    QLabel *const stock;
    QLabel *const manque;
    QLabel *const montant;
    QToolButton *const retirer;
    QWidget *const puces;
    DispositionFlux *const flux;
    ChampTexte *const prix;
    QLabel *const prixTexte;
    QToolButton *const moins;
    QLabel *const quantite;
    QToolButton *const plus;
    QList<Puce *> listePuces;

private:
    bool m_vignetteFaite = false;
};
