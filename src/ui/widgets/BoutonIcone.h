#pragma once

#include <QColor>
#include <QString>

#include "l10n/L.h"

class QAbstractButton;
class QToolButton;
class QWidget;

// A flat button showing one Material icon of 22 pixels in `couleur` (a row's edit or remove action), named `nom`;
// `texte` says what it does (see libellerBoutonIcone).
QToolButton *boutonIcone(
    const QString &nom, const QString &icone, const QColor &couleur, const QString &texte, QWidget *parent);

// The texts of the minus and plus buttons beside a quantity.
inline constexpr Texte texteDiminuerQuantite{ u"Diminuer la quantité", u"Decrease the quantity", u"Punguza idadi" };
inline constexpr Texte texteAugmenterQuantite{ u"Augmenter la quantité", u"Increase the quantity", u"Ongeza idadi" };

// The one text of a button that shows only an icon: its tooltip, and the name a screen reader says. Set again with
// the language.
void libellerBoutonIcone(QAbstractButton *bouton, const QString &texte);
