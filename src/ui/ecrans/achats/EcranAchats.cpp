/*
 * Lists the recent purchases by day, opens one as a sheet and leads to the screen for a new one. A
 * live query and the user's rights both trigger rafraichir; retranslate() then decides what is
 * visible and hands the purchases to ModeleAchats::remplacer, which turns them into rows of
 * ready-made texts. DelegueAchat reads these through its roles, and its paint and sizeHint must
 * agree on fonts and spacing. Without the right to buy, the model is emptied and only a refusal is
 * shown.
 */
#include "ui/ecrans/achats/EcranAchats.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>

#include "domaine/Statuts.h"
#include "donnees/requetes/RequetesAchats.h"
#include "donnees/session/DevisePrix.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/achats/EcranNouvelAchat.h"
#include "ui/ecrans/achats/FicheAchat.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/CouleursAchat.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Dessin.h"

namespace
{

// Side of the icon's square in a row; paint places the texts after it and sizeHint uses it as the
// least content height.
constexpr int cotePastille = 44;

using AchatFourni = std::tuple<Achat, std::optional<Fournisseur>>;

}

// The list's rows: a heading before the first purchase of each day, then the purchase.
class ModeleAchats final : public QAbstractListModel
{
public:
    // One row, with its texts already formatted so that painting does no conversion. `achat` is
    // empty for a heading, which is how ouvrir() tells the two kinds apart.
    struct Element {
        QString cle; // the heading's text, or "achat_" and the purchase's id
        bool entete = false;
        QString titre;
        QString total, date, fournisseur, suite;
        bool annule = false;
        std::optional<Achat> achat;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A list has no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : int(m_elements.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Element &e = m_elements[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return e.titre;
        case DelegueAchat::RoleEntete:
            return e.entete;
        case DelegueAchat::RoleCle:
            return e.cle;
        case DelegueAchat::RoleTotal:
            return e.total;
        case DelegueAchat::RoleDate:
            return e.date;
        case DelegueAchat::RoleFournisseur:
            return e.fournisseur;
        case DelegueAchat::RoleSuite:
            return e.suite;
        case DelegueAchat::RoleAnnule:
            return e.annule;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Headings are enabled but cannot be selected. They still receive clicks, so ouvrir() has
        // to turn them away itself.
        if (index.isValid() && index.row() < rowCount() && m_elements[std::size_t(index.row())].entete)
            return Qt::ItemIsEnabled;
        return QAbstractListModel::flags(index);
    }

    // Null when out of range. The pointer refers into the model's vector and must not be kept past
    // the next remplacer().
    [[nodiscard]] const Element *element(int rang) const
    {
        return rang >= 0 && rang < rowCount() ? &m_elements[std::size_t(rang)] : nullptr;
    }

    // Rebuilds the rows from purchases that must arrive grouped by day, as each one is compared
    // only with the heading before it. Two purchases of today and one of yesterday give five rows:
    // heading, purchase, purchase, heading, purchase.
    void remplacer(
        const std::vector<AchatFourni> &lignes, const L &l, const QDateTime &maintenant, const QString &devise)
    {
        std::vector<Element> nouveaux;
        // At worst each purchase opens its own day: three purchases need at most six rows.
        nouveaux.reserve(lignes.size() * 2);
        QString jourPrecedent;
        for (const auto &[achat, fournisseur] : lignes) {
            const QString jour = l.locale().toUpper(titreJour(l, achat.acheteLe, maintenant));
            // The displayed text is compared, not the date. The test for an empty list makes sure
            // that the first purchase gets a heading.
            if (nouveaux.empty() || jour != jourPrecedent) {
                Element entete;
                entete.cle = jour;
                entete.entete = true;
                entete.titre = jour;
                nouveaux.push_back(std::move(entete));
                jourPrecedent = jour;
            }
            Element e;
            e.cle = QStringLiteral("achat_") + achat.id;
            // A purchase that has no number yet is shown as provisional.
            e.titre = achat.numero.value_or(l.t(TexteCommun::provisoire));
            e.total = montantAffiche(achat.totalPrincipal, devise);
            e.date = achat.acheteLe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy · HH:mm"));
            e.fournisseur = fournisseur ? fournisseur->nom : l.t(TexteCommun::sansFournisseur);
            e.annule = achat.statut == statutAchat::annule;
            // Cancellation comes before any amount still due, so a cancelled purchase never shows
            // a debt. One that is neither cancelled nor in debt leaves `suite` empty, and its row
            // has no third line.
            if (e.annule)
                e.suite = l.t(TexteCommun::annule);
            else if (achat.resteDuPrincipal > 0)
                e.suite = l.libelleValeur(l.t(TexteCommun::resteDu), montantAffiche(achat.resteDuPrincipal, devise));
            e.achat = achat;
            nouveaux.push_back(std::move(e));
        }
        // The same rows in the same order keep the view's scroll position.
        const bool memes = std::equal(nouveaux.begin(),
            nouveaux.end(),
            m_elements.begin(),
            m_elements.end(),
            [](const Element &a, const Element &b) { return a.cle == b.cle; });
        // Equal keys do not mean equal contents: an amount or a status may differ, so the rows are
        // still replaced and reported as changed. A heading's key is its text, so a change of
        // language, or midnight turning "today" into "yesterday", leads to the reset below.
        if (memes) {
            m_elements = std::move(nouveaux);
            // With no rows there is no valid index to report.
            if (!m_elements.empty())
                Q_EMIT dataChanged(index(0), index(rowCount() - 1));
            return;
        }
        // The rows must change between these two calls, so the view drops its old indexes before
        // reading the new ones.
        beginResetModel();
        m_elements = std::move(nouveaux);
        endResetModel();
    }

private:
    std::vector<Element> m_elements;
};

QString titreJour(const L &l, const QDateTime &date, const QDateTime &maintenant)
{
    // Calendar days, not 24-hour steps: the day before a clock change is still "yesterday".
    const QDate jour = date.toLocalTime().date();
    // Both moments are converted to local time first. At 00:10, a purchase made at 23:50 the
    // evening before is "yesterday", although only twenty minutes have passed.
    const QDate aujourdhui = maintenant.toLocalTime().date();
    if (jour == aujourdhui)
        return l.t(TexteCommun::aujourdhui);
    if (jour == aujourdhui.addDays(-1))
        return l.t(u"Hier", u"Yesterday", u"Jana");
    // Older days are written in full, and so would be a date after today.
    return l.locale().toString(jour, QLocale::LongFormat);
}

EcranAchats::EcranAchats(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Avec, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_refus(new QLabel(this))
    , m_aucun(new QLabel(this))
    , m_vue(new QListView(this))
    , m_modele(new ModeleAchats(this))
    , m_nouveau(new Bouton(Bouton::Style::Plein, QString(), this))
    , m_achats(RequetesAchats(fournisseurs.baseProvider()).recents(this))
{
    setObjectName(QStringLiteral("EcranAchats"));
    m_refus->setObjectName(QStringLiteral("refusAchats"));
    m_aucun->setObjectName(QStringLiteral("aucunAchat"));
    m_vue->setObjectName(QStringLiteral("listeAchats"));
    m_nouveau->setObjectName(QStringLiteral("nouvelAchat"));
    m_nouveau->definirIcone(QStringLiteral("add"));
    for (QLabel *texte : { m_refus, m_aucun }) {
        texte->setAlignment(Qt::AlignCenter);
        texte->setWordWrap(true);
        texte->setForegroundRole(QPalette::PlaceholderText);
    }

    m_vue->setModel(m_modele);
    // The view does not take ownership of a delegate, hence the parent.
    m_vue->setItemDelegate(new DelegueAchat(m_vue));
    m_vue->setFrameShape(QFrame::NoFrame);
    m_vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vue->setResizeMode(QListView::Adjust);
    m_vue->setSpacing(Espace::xs);
    m_vue->setMouseTracking(true);
    m_vue->viewport()->setAutoFillBackground(false);

    // The button floats over the page outside its layout, so room is kept below the content to let
    // the last row scroll clear of it.
    reserverBas(margeBoutonFlottant);
    ajouter(m_refus, 1);
    ajouter(m_aucun, 1);
    ajouter(m_vue, 1);
    // Comes after the content is added, so the button is stacked above the list.
    m_nouveau->raise();

    connect(m_vue, &QListView::activated, this, [this](const QModelIndex &index) { ouvrir(index.row()); });
    // A click is passed on as an activation, so mouse and keyboard reach ouvrir() by one path.
    connect(m_vue, &QListView::clicked, m_vue, &QListView::activated);
    connect(m_nouveau, &Bouton::clicked, this, [this] {
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->pousser(new EcranNouvelAchat(m_fournisseurs));
    });
    connect(m_achats, &RequeteVivante::change, this, &EcranAchats::rafraichir);
    // A right granted or withdrawn while the screen is open takes effect at once.
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &EcranAchats::rafraichir);
}

EcranAchats::~EcranAchats() = default;

bool EcranAchats::autorise() const
{
    // Rights still loading count as none.
    return m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("acheter"));
}

void EcranAchats::ouvrir(int rang)
{
    const ModeleAchats::Element *e = m_modele->element(rang);
    Navigateur *navigateur = Navigateur::de(this);
    // Headings, ranks out of range and a page outside a navigator all end here with nothing
    // opened.
    if (!e || !e->achat || !navigateur)
        return;
    navigateur->ouvrirFeuille(new FicheAchat(m_fournisseurs, *e->achat));
}

void EcranAchats::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    // No layout moves the button, so each change of size has to.
    placerBouton();
}

void EcranAchats::placerBouton()
{
    // Anchors the button to the bottom right corner at its preferred size: in a page 400 wide, a
    // button 150 wide starts at 250 less the margin.
    const QSize taille = m_nouveau->sizeHint();
    m_nouveau->setGeometry(
        width() - taille.width() - Espace::l, height() - taille.height() - Espace::l, taille.width(), taille.height());
}

// Sets the texts and the content together, because the rows hold translated strings and must be
// rebuilt with the language.
void EcranAchats::retranslate(const L &l)
{
    const bool droit = autorise();
    definirTitre(droit ? l.t(TexteCommun::achats) : QString());
    m_refus->setText(l.t(u"Vous n'avez pas le droit d'accéder à cet écran.",
        u"You are not allowed to open this screen.",
        u"Huna ruhusa ya kufungua skrini hii."));
    m_aucun->setText(l.t(u"Aucun achat récent.", u"No recent purchases.", u"Hakuna manunuzi ya karibuni."));
    m_nouveau->setText(l.t(TexteCommun::nouvelAchat));
    // Rows are filled only with the right to buy and a query that has answered. Otherwise the
    // model is emptied, so purchases shown earlier do not remain after the right is withdrawn; the
    // date and currency are then unused.
    if (droit && m_achats->aUneValeur())
        m_modele->remplacer(m_achats->valeur(),
            l,
            m_fournisseurs.horlogeProvider().maintenant(),
            devisePrincipale(m_fournisseurs.sessionProvider()));
    else
        m_modele->remplacer({}, l, {}, {});
    // Read after the model is filled. Exactly one of the refusal, the empty notice and the list is
    // visible.
    const bool liste = m_modele->rowCount() > 0;
    m_refus->setVisible(!droit);
    m_aucun->setVisible(droit && !liste);
    m_vue->setVisible(droit && liste);
    m_nouveau->setVisible(droit);
    // The new text may have changed the button's preferred width.
    placerBouton();
}

DelegueAchat::DelegueAchat(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueAchat::~DelegueAchat() = default;

// Draws either a day's heading or a card: icon on the left, then number and total, date and
// supplier, and a third line when `suite` has text. Each exit restores the painter, which the view
// shares between rows.
void DelegueAchat::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &t = themeCourant();
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (index.data(RoleEntete).toBool()) {
        QFont petite = police(option.font, Typo::Legende, QFont::Bold);
        petite.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        p.setFont(petite);
        p.setPen(t.texteSecondaire);
        const QRect zone = option.rect.adjusted(Espace::xs, Espace::s, -Espace::xs, 0);
        p.drawText(zone,
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(petite, p.device()).elidedText(index.data().toString(), Qt::ElideRight, zone.width()));
        p.restore();
        return;
    }

    Dessin::carteListe(
        p, option.rect, option.state.testFlag(QStyle::State_MouseOver), option.state.testFlag(QStyle::State_HasFocus));

    const QRect zone = option.rect.adjusted(Espace::l, Espace::m, -Espace::l, -Espace::m);
    // Centres the square in the height: in a zone 64 high it starts 10 below the top, (64 - 44) /
    // 2.
    const QRect pastille(zone.left(), zone.top() + (zone.height() - cotePastille) / 2, cotePastille, cotePastille);
    QPainterPath carre;
    carre.addRoundedRect(QRectF(pastille), Rayon::petit + 2, Rayon::petit + 2);
    p.fillPath(carre, CouleurAchat::fond);
    const int coteIcone = 24;
    // QRect::center() rounds down for an even side, which the + 1 makes up for: in a square from 0
    // to 43 the centre is 21, and 21 - 12 + 1 = 10 leaves 10 on both sides of the 24 wide icon.
    p.drawPixmap(
        QRect(
            pastille.center().x() - coteIcone / 2 + 1, pastille.center().y() - coteIcone / 2 + 1, coteIcone, coteIcone),
        Icones::pixmap(u"local_shipping", coteIcone, CouleurAchat::icone));

    const QRect textes = zone.adjusted(cotePastille + Espace::m, 0, 0, 0);
    QFont titre = police(option.font, Typo::Libelle, QFont::Bold);
    titre.setStrikeOut(index.data(RoleAnnule).toBool());
    const QFont montant = police(option.font, Typo::Libelle, QFont::ExtraBold);
    const QFont petite = police(option.font, Typo::Legende);
    // Measured for the painter's device, so the widths match what is drawn there.
    const QFontMetrics mt(titre, p.device());
    const QFontMetrics mm(montant, p.device());
    const QFontMetrics mp(petite, p.device());
    const QString suite = index.data(RoleSuite).toString();
    // Height of two lines, or three with `suite`; the block is then centred in the row, so a short
    // one lines up with the icon.
    const int hauteurTextes = mt.height() + Espace::xs + mp.height() + (suite.isEmpty() ? 0 : Espace::xs + mp.height());
    int y = textes.top() + (textes.height() - hauteurTextes) / 2;

    const QString total = index.data(RoleTotal).toString();
    // The total takes at most half the width, with 2 spare so that rounding does not cut a text
    // that fits. In 300, a total measuring 90 gets 92, while one measuring 200 gets 150 and is
    // shortened.
    const int largeurTotal = qMin(textes.width() / 2, mm.horizontalAdvance(total) + 2);
    const QRect haut(textes.left(), y, textes.width(), mt.height());
    p.setFont(titre);
    p.setPen(t.texte);
    // The number gets what the total leaves, less a gap, and is shortened at its end so the two
    // never overlap.
    p.drawText(haut.adjusted(0, 0, -largeurTotal - Espace::s, 0),
        Qt::AlignLeft | Qt::AlignVCenter,
        mt.elidedText(index.data().toString(), Qt::ElideRight, haut.width() - largeurTotal - Espace::s));
    p.setFont(montant);
    p.drawText(haut, Qt::AlignRight | Qt::AlignVCenter, mm.elidedText(total, Qt::ElideLeft, largeurTotal));
    y += mt.height() + Espace::xs;

    // Sized from the font, 2 less than the line and drawn 1 lower, so the icon stays centred on
    // the text.
    const int coteCalendrier = mp.height() - 2;
    const QRect milieu(textes.left(), y, textes.width(), mp.height());
    p.drawPixmap(QRect(milieu.left(), milieu.top() + 1, coteCalendrier, coteCalendrier),
        Icones::pixmap(u"calendar_today", coteCalendrier, t.texteSecondaire));
    p.setFont(petite);
    p.setPen(t.texteSecondaire);
    const QString date = index.data(RoleDate).toString();
    const QRect texteDate = milieu.adjusted(coteCalendrier + Espace::xs, 0, 0, 0);
    p.drawText(texteDate, Qt::AlignLeft | Qt::AlignVCenter, date);
    // The date is drawn whole and the supplier takes the remaining width. When nothing remains the
    // name is left out, as it would otherwise cover the date.
    const int largeurFournisseur = texteDate.width() - mp.horizontalAdvance(date) - Espace::m;
    if (largeurFournisseur > 0)
        p.drawText(texteDate,
            Qt::AlignRight | Qt::AlignVCenter,
            mp.elidedText(index.data(RoleFournisseur).toString(), Qt::ElideRight, largeurFournisseur));
    y += mp.height() + Espace::xs;

    if (!suite.isEmpty()) {
        p.setPen(t.erreur);
        const QRect bas(textes.left(), y, textes.width(), mp.height());
        p.drawText(bas, Qt::AlignLeft | Qt::AlignVCenter, mp.elidedText(suite, Qt::ElideRight, bas.width()));
    }
    p.restore();
}

// Must add up the same lines and gaps as paint; a line added there and not here would be squeezed
// or cut. The width is 0 because the list view stretches its rows to its own width.
QSize DelegueAchat::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics mp(police(option.font, Typo::Legende));
    if (index.data(RoleEntete).toBool())
        return { 0, mp.height() + Espace::s + Espace::xs };
    const QFontMetrics mt(police(option.font, Typo::Libelle, QFont::Bold));
    int hauteur = mt.height() + Espace::xs + mp.height();
    if (!index.data(RoleSuite).toString().isEmpty())
        hauteur += Espace::xs + mp.height();
    // A row is never lower than the icon's square: texts 38 high still give 44, plus the margin
    // above and below.
    return { 0, qMax(hauteur, cotePastille) + 2 * Espace::m };
}
