/*
 * Shows one figure on a card, in one of two forms fixed at construction: a counter, centred under
 * an icon, or an amount with a small label above it and a change line below. The widget that a
 * form lacks stays null, and the setter for it then does nothing, so callers may use the same
 * calls on both forms. The label and the value exist in either form.
 */
#include "ui/widgets/CarteChiffre.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme/CouleursTableau.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/graphiques/TexteAjuste.h"

namespace
{

constexpr int tailleIcone = 36;

QLabel *valeurSelon(CarteChiffre::Forme forme, QWidget *parent)
{
    // An amount shrinks to fit the card's width rather than being clipped; a counter is short.
    if (forme == CarteChiffre::Forme::montant)
        return new LibelleAjuste(parent);
    return new QLabel(parent);
}

}

CarteChiffre::CarteChiffre(Forme forme, QWidget *parent)
    : Carte(parent)
    , m_forme(forme)
    , m_icone(forme == Forme::compteur ? new QLabel(this) : nullptr)
    , m_libelle(new QLabel(this))
    , m_valeur(valeurSelon(forme, this))
    , m_evolution(forme == Forme::montant ? new QLabel(this) : nullptr)
{
    m_libelle->setObjectName(QStringLiteral("libelle"));
    // Using a palette role rather than a fixed colour lets the label follow the theme by itself.
    m_libelle->setForegroundRole(QPalette::PlaceholderText);
    m_valeur->setObjectName(QStringLiteral("valeur"));
    m_valeur->setFont(police(m_valeur->font(), Typo::Titre, QFont::Bold));
    if (forme == Forme::montant) {
        colonne()->setSpacing(2);
        m_libelle->setFont(police(m_libelle->font(), Typo::Legende));
        m_evolution->setObjectName(QStringLiteral("evolution"));
        m_evolution->setFont(police(m_evolution->font(), Typo::Legende, QFont::Bold));
        m_evolution->setWordWrap(true);
        ajouter(m_libelle);
        ajouter(m_valeur);
        ajouter(m_evolution);
        // The amount is complete here; what follows touches the icon, which is null in this form.
        return;
    }
    colonne()->setSpacing(Espace::xs);
    m_icone->setObjectName(QStringLiteral("icone"));
    m_icone->setAlignment(Qt::AlignCenter);
    m_libelle->setAlignment(Qt::AlignCenter);
    m_libelle->setWordWrap(true);
    m_valeur->setAlignment(Qt::AlignCenter);
    ajouter(m_icone);
    ajouter(m_libelle);
    ajouter(m_valeur);
}

CarteChiffre::~CarteChiffre() = default;

void CarteChiffre::definirIcone(const QString &icone, const QColor &couleur)
{
    // On an amount the colour is dropped along with the icon, so the value keeps its normal text
    // colour.
    if (!m_icone)
        return;
    m_icone->setPixmap(Dessin::imageRondIcone(icone, couleur, tailleIcone, devicePixelRatioF()));
    // Working on a copy of the current palette changes the text colour alone and keeps the other
    // roles.
    QPalette palette = m_valeur->palette();
    palette.setColor(QPalette::WindowText, couleur);
    m_valeur->setPalette(palette);
}

void CarteChiffre::definirLibelle(const QString &libelle)
{
    m_libelle->setText(libelle);
    // Two lines at most under a counter: a longer label is cut.
    if (m_forme == Forme::compteur)
        m_libelle->setMaximumHeight(QFontMetrics(m_libelle->font()).lineSpacing() * 2 + 2);
}

void CarteChiffre::definirValeur(const QString &valeur)
{
    m_valeur->setText(valeur);
    // The whole amount stays readable when the card shrinks it.
    if (m_forme == Forme::montant)
        m_valeur->setToolTip(valeur);
}

void CarteChiffre::definirEvolution(const std::optional<QString> &evolution)
{
    if (!m_evolution)
        return;
    // Having no value hides the line but leaves its old text in place; the next value replaces it.
    m_evolution->setVisible(evolution.has_value());
    if (!evolution)
        return;
    m_evolution->setText(*evolution);
    QPalette couleurs = m_evolution->palette();
    // The first character alone picks the colour: "+5 %" takes hausse, and a text starting with
    // anything else takes baisse. The caller must therefore write the plus sign itself, with no
    // space before it.
    couleurs.setColor(
        QPalette::WindowText, evolution->startsWith(u'+') ? CouleurTableau::hausse : CouleurTableau::baisse);
    m_evolution->setPalette(couleurs);
}

QLabel *CarteChiffre::libelle() const
{
    return m_libelle;
}

QLabel *CarteChiffre::valeur() const
{
    return m_valeur;
}
