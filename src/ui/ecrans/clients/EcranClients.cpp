/*
 * Lists the customers through a model fed by one live query at a time. Each change of the search
 * text goes to chercher, which replaces the query, and each answer goes to afficher, which fills
 * the model and chooses between the list and the empty sentence. The model holds the customers
 * themselves and works out the displayed text by role when the view asks, so a change of language
 * needs a repaint, not a new query. Opening a row pushes a screen that is given just the
 * customer's id.
 */
#include "ui/ecrans/clients/EcranClients.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "donnees/requetes/RequetesClients.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/ModeleListeVivante.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/clients/EcranClient.h"
#include "ui/ecrans/clients/LibelleSolde.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/DelegueLigneListe.h"
#include "ui/widgets/Initiales.h"

// The model's first function gives a row's key, the customer's id; the second answers the view's
// roles. The latter captures the screen and reads its members when called, not during
// construction.
EcranClients::EcranClients(Fournisseurs &fournisseurs, CreationClient creation, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_creation(std::move(creation))
    , m_champ(new ChampTexte(QStringLiteral("rechercheClients"), QStringLiteral("search"), this))
    , m_vue(new QListView(this))
    , m_aucun(new QLabel(this))
    , m_nouveau(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_modele(new ModeleListeVivante<Client, QString>([](const Client &c) { return c.id; },
          [this](const Client &c, int role) -> QVariant {
              switch (role) {
              case Qt::DisplayRole:
                  return c.nom;
              case DelegueLigneListe::RoleInitiales:
                  return initiales(c.nom);
              case DelegueLigneListe::RoleSousTitre:
                  return c.telephone.value_or(QString());
              case DelegueLigneListe::RoleFin:
              // The text at the end of the row and its colour come from the same label, so both
              // are computed together and the role picks one. A debt gives its text and the danger
              // colour; a balance of 0 gives a text and an empty variant for the colour.
              case DelegueLigneListe::RoleCouleurFin: {
                  const L *l = L::chercher(this);
                  if (!l)
                      return {};
                  const LibelleSolde solde =
                      libelleSolde(*l, c.soldeDu, m_fournisseurs.sessionProvider().devisePrincipale());
                  if (role == DelegueLigneListe::RoleFin)
                      return solde.texte;
                  return solde.couleur ? QVariant(*solde.couleur) : QVariant();
              }
              default:
                  return {};
              }
          },
          this))
{
    setObjectName(QStringLiteral("EcranClients"));
    m_vue->setObjectName(QStringLiteral("listeClients"));
    m_aucun->setObjectName(QStringLiteral("aucunClient"));
    m_nouveau->setObjectName(QStringLiteral("nouveauClient"));
    m_nouveau->definirIcone(QStringLiteral("person_add"));
    // Without a creation function the button would do nothing, so it is not shown.
    m_nouveau->setVisible(bool(m_creation));
    m_aucun->setAlignment(Qt::AlignCenter);
    m_aucun->setForegroundRole(QPalette::PlaceholderText);

    m_vue->setModel(m_modele);
    m_vue->setItemDelegate(new DelegueLigneListe(m_vue));
    m_vue->setFrameShape(QFrame::NoFrame);
    m_vue->setUniformItemSizes(false);
    m_vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vue->setResizeMode(QListView::Adjust);
    m_vue->setMouseTracking(true);
    m_vue->viewport()->setAutoFillBackground(false);

    // The larger bottom margin keeps the floating button's room free, as the button is placed by
    // hand and not by the layout.
    colonne()->setContentsMargins(Espace::l, Espace::l, Espace::l, margeBoutonFlottant);
    ajouter(m_champ);
    // Both take the stretch because afficher shows one of them at a time; the visible one fills
    // the page.
    ajouter(m_aucun, 1);
    ajouter(m_vue, 1);
    m_nouveau->raise();

    connect(m_champ, &ChampTexte::texteChange, this, &EcranClients::chercher);
    connect(m_vue, &QListView::activated, this, &EcranClients::ouvrir);
    connect(m_vue, &QListView::clicked, this, &EcranClients::ouvrir);
    connect(m_nouveau, &Bouton::clicked, this, [this] {
        if (m_creation)
            m_creation(this);
    });
    // Starts the first query, with no filter text, so m_clients is set from here on.
    chercher(QString());
}

EcranClients::~EcranClients() = default;

// The trimmed text the current query was made with, which can differ from what the field shows.
QString EcranClients::recherche() const
{
    return m_recherche;
}

// Runs on each change of the field. " Awa " searches for "Awa", and a field of blanks searches
// like an empty one.
void EcranClients::chercher(const QString &texte)
{
    m_recherche = texte.trimmed();
    // The previous query goes with its pending answer: the list only ever shows the text in the field.
    delete m_clients;
    m_clients = RequetesClients(m_fournisseurs.baseProvider()).parNom(m_recherche, this);
    connect(m_clients, &RequeteVivante::change, this, &EcranClients::afficher);
    // Called at once, without waiting for the signal: a query that has no value yet hides the list
    // instead of leaving the previous results in view.
    afficher();
}

// While the query is unanswered the model keeps its old rows, but the view that shows them is
// hidden. An empty answer does reach the model and clears it.
void EcranClients::afficher()
{
    const bool lue = m_clients && m_clients->aUneValeur();
    if (lue)
        m_modele->remplacer(m_clients->valeur());
    const bool vide = !lue || m_clients->valeur().empty();
    m_aucun->setVisible(vide);
    m_vue->setVisible(!vide);
}

void EcranClients::ouvrir(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    Navigateur *navigateur = Navigateur::de(this);
    if (!navigateur)
        return;
    // The new screen runs its own query from the id, so it does not depend on this list's rows,
    // which the next search replaces.
    navigateur->pousser(new EcranClient(m_fournisseurs, m_modele->ligne(index.row()).id));
}

// The emptiness test guards the range: with no rows the last index would be -1. The button is
// placed again because its width follows its text.
void EcranClients::retranslate(const L &l)
{
    m_champ->definirExemple(l.t(TexteCommun::rechercherOuScanner));
    m_aucun->setText(l.t(u"Aucun client.", u"No customers.", u"Hakuna wateja."));
    m_nouveau->setText(l.t(TexteCommun::nouveauClient));
    // The balances are written in the new language.
    if (m_modele->rowCount() > 0)
        Q_EMIT m_modele->dataChanged(m_modele->index(0), m_modele->index(m_modele->rowCount() - 1));
    placerBouton();
}

void EcranClients::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerBouton();
}

void EcranClients::placerBouton()
{
    const QSize taille = m_nouveau->sizeHint();
    m_nouveau->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}
