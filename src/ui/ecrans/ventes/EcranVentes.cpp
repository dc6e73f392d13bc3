/*
 * Lists the sales of one day for the current agency, lets the user pick another day in a calendar
 * dialog, and paints each sale as a two-line card. The day and the agency together form the key of
 * a live query: requeter() replaces the query when the key changes, afficher() copies its rows
 * into the model, and retranslate() derives the texts and the visible parts from the row count.
 * The delegate takes what it paints from the model's roles, so the wording and colour of a sale's
 * state are decided in the model's callback.
 */
#include "ui/ecrans/ventes/EcranVentes.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "domaine/Format.h"
#include "donnees/base/Base.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/ModeleListeVivante.h"
#include "ui/MontantAffiche.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/vente_detail/EcranVenteDetail.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/BoutonIcone.h"
#include "ui/widgets/BoutonsDialogue.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/EtatVente.h"

namespace
{

// Monday to Sunday, short enough for a phone's column and told apart. Qt's Swahili data has no short names: its short
// names are the whole names, which a column cuts to "Jum…" for five days of seven, and its narrow ones are English
// initials that repeat (M T W T F S S).
constexpr std::array<Texte, 7> joursCourts{ Texte{ u"lun.", u"Mon", u"Jtatu" },
    Texte{ u"mar.", u"Tue", u"Jnne" },
    Texte{ u"mer.", u"Wed", u"Jtano" },
    Texte{ u"jeu.", u"Thu", u"Alh" },
    Texte{ u"ven.", u"Fri", u"Iju" },
    Texte{ u"sam.", u"Sat", u"Jmosi" },
    Texte{ u"dim.", u"Sun", u"Jpili" } };

// The calendar's row of day names, ours in place of Qt's, under its month bar and over its columns.
void nommerJours(QCalendarWidget *calendrier, const L &l)
{
    // Qt's calendar is its month bar over its table of days; the names go between them.
    auto *colonne = qobject_cast<QVBoxLayout *>(calendrier->layout());
    // With any other inner layout the function leaves before changing anything, so the calendar
    // keeps its own row of day names.
    if (!colonne || colonne->count() != 2)
        return;
    // Its own locale, so that the week starts on the day our names start with even after it joins the window.
    calendrier->setLocale(l.locale());
    calendrier->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    auto *rangee = new QWidget(calendrier);
    rangee->setObjectName(QStringLiteral("joursCalendrier"));
    auto *ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, Espace::xs, 0, Espace::xs);
    ligne->setSpacing(0);
    for (int k = 0; k < 7; ++k) {
        // Turns a column into a day, where Qt counts Monday as 1 and Sunday as 7. For a week
        // starting on Sunday, column 0 gives (7 - 1 + 0) % 7 + 1 = 7 and column 1 gives 7 % 7 + 1
        // = 1. Subtracting 1 then indexes joursCourts, which starts on Monday.
        const auto jour = Qt::DayOfWeek((int(calendrier->firstDayOfWeek()) - 1 + k) % 7 + 1);
        auto *nom = new QLabel(l.t(joursCourts.at(std::size_t(jour) - 1)), rangee);
        nom->setAlignment(Qt::AlignCenter);
        // Repeats the colour the calendar gives that weekday, such as its weekend colour. NoBrush
        // means no colour was set, and the label keeps its own.
        const QBrush teinte = calendrier->weekdayTextFormat(jour).foreground();
        if (teinte.style() != Qt::NoBrush) {
            QPalette palette = nom->palette();
            palette.setColor(QPalette::WindowText, teinte.color());
            nom->setPalette(palette);
        }
        // Equal stretch gives seven equal widths, to match the columns of the table below.
        ligne->addWidget(nom, 1);
    }
    colonne->insertWidget(1, rangee);
}

}

// A double click or Enter on a day and the OK button share one closing path that returns the
// selected date. Cancel closes without a value, which choisirJour() receives as an empty optional.
DialogueJour::DialogueJour(const L &l, QDate jour, QDate aujourdhui, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dialogueJour"));
    auto *calendrier = new QCalendarWidget(this);
    calendrier->setObjectName(QStringLiteral("calendrier"));
    // Days can be chosen from 365 days back up to tomorrow. The range is set before the selection,
    // so the day is placed within the final bounds.
    calendrier->setDateRange(aujourdhui.addDays(-365), aujourdhui.addDays(1));
    calendrier->setSelectedDate(jour);
    // Hiding the week numbers leaves the table with only its seven day columns, which the names
    // added by nommerJours() need to line up.
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    nommerJours(calendrier, l);
    auto *boutons = new BoutonsDialogue(l.t(TexteCommun::annuler), QStringLiteral("OK"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    disposition->setSpacing(Espace::l);
    disposition->addWidget(calendrier);
    disposition->addWidget(boutons);
    const auto choisir = [this, calendrier] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this, calendrier->selectedDate());
    };
    connect(calendrier, &QCalendarWidget::activated, this, choisir);
    connect(boutons, &BoutonsDialogue::confirme, this, choisir);
    connect(boutons, &BoutonsDialogue::annule, this, [this] {
        if (auto *navigateur = Navigateur::de(this))
            navigateur->fermer(this);
    });
}

DialogueJour::~DialogueJour() = default;

// Starts on the clock's current day and runs the first query itself. The model's two callbacks
// give a sale's identity and its data per role; the second captures this, which is sound because
// the model is a child of the screen.
EcranVentes::EcranVentes(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent, Barre::Sans, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_jour(fournisseurs.horlogeProvider().maintenant())
    , m_titre(new QLabel(this))
    , m_sousTitre(new QLabel(this))
    , m_calendrier(new QToolButton(this))
    , m_vue(new QListView(this))
    , m_aucune(new QLabel(this))
    , m_modele(new ModeleListeVivante<Vente, QString>([](const Vente &v) { return v.id; },
          [this](const Vente &v, int role) -> QVariant {
              switch (role) {
              case Qt::DisplayRole:
                  return v.numero;
              case DelegueVente::RoleHeure:
                  return v.venduLe.toLocalTime().toString(QStringLiteral("HH:mm"));
              case DelegueVente::RoleTotal:
                  return montantAffiche(v.total, v.devise);
              case DelegueVente::RoleEtat:
              case DelegueVente::RoleCouleurEtat: {
                  // The state's text and colour both come from etatVente(), which needs a
                  // language; while none can be reached from the screen, these two roles stay
                  // empty.
                  const L *l = L::chercher(this);
                  if (!l)
                      return {};
                  const LibelleEtatVente etat = etatVente(*l, v);
                  return role == DelegueVente::RoleEtat ? QVariant(etat.texte) : QVariant(etat.couleur);
              }
              default:
                  return {};
              }
          },
          this))
{
    setObjectName(QStringLiteral("EcranVentes"));
    m_titre->setObjectName(QStringLiteral("titreVentes"));
    m_sousTitre->setObjectName(QStringLiteral("jourEtNombre"));
    m_calendrier->setObjectName(QStringLiteral("choisirJour"));
    m_vue->setObjectName(QStringLiteral("listeVentes"));
    m_aucune->setObjectName(QStringLiteral("aucuneVente"));
    m_titre->setFont(police(font(), Typo::GrandTitre, QFont::Bold));
    m_sousTitre->setForegroundRole(QPalette::PlaceholderText);
    m_calendrier->setAutoRaise(true);
    m_calendrier->setIconSize(QSize(24, 24));
    m_calendrier->setCursor(Qt::PointingHandCursor);
    m_aucune->setAlignment(Qt::AlignCenter);
    m_aucune->setForegroundRole(QPalette::PlaceholderText);
    m_aucune->setWordWrap(true);

    m_vue->setModel(m_modele);
    // The view does not take ownership of a delegate, so the delegate is given the view as its
    // parent.
    m_vue->setItemDelegate(new DelegueVente(m_vue));
    m_vue->setFrameShape(QFrame::NoFrame);
    m_vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vue->setResizeMode(QListView::Adjust);
    m_vue->setSpacing(Espace::xs);
    m_vue->viewport()->setAutoFillBackground(false);

    auto *entete = new QWidget(this);
    entete->setObjectName(QStringLiteral("enteteVentes"));
    auto *textes = new QVBoxLayout;
    textes->setSpacing(Espace::xs);
    textes->addWidget(m_titre);
    textes->addWidget(m_sousTitre);
    auto *ligne = new QHBoxLayout(entete);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addLayout(textes, 1);
    ligne->addWidget(m_calendrier, 0, Qt::AlignVCenter);
    ajouter(entete);
    // The message and the list get the same stretch because they stand in for each other:
    // retranslate() shows exactly one of them.
    ajouter(m_aucune, 1);
    ajouter(m_vue, 1);

    connect(m_calendrier, &QToolButton::clicked, this, [this] { choisirJour(); });
    connect(m_vue, &QListView::activated, this, [this](const QModelIndex &index) {
        if (Navigateur *navigateur = Navigateur::de(this); navigateur && index.isValid())
            navigateur->pousser(new EcranVenteDetail(m_fournisseurs, m_modele->ligne(index.row()).id));
    });
    // Forwards a single click to activated, so that a tap opens the sale through the handler
    // above.
    connect(m_vue, &QListView::clicked, m_vue, &QListView::activated);
    connect(&fournisseurs.agenceCouranteProvider(), &SignalChangement::change, this, &EcranVentes::requeter);
    requeter();
}

EcranVentes::~EcranVentes() = default;

QDate EcranVentes::jour() const
{
    return m_jour.toLocalTime().date();
}

// Midnight local time converts back to the same date in jour(), so the key built in requeter()
// matches the day that was picked.
void EcranVentes::definirJour(QDate jour)
{
    m_jour = jour.startOfDay();
    requeter();
}

// Navigator and language are both needed before the dialog can be built, so nothing opens if
// either is missing. The screen may be gone when the dialog answers, hence the test of moi; a
// cancelled dialog leaves the day as it was.
QCoro::Task<> EcranVentes::choisirJour()
{
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranVentes> moi(this);
    // Today comes from the application's clock, the same source that set the first day, so both
    // agree on the calendar's range.
    const QDate aujourdhui = m_fournisseurs.horlogeProvider().maintenant().toLocalTime().date();
    auto ouvert = navigateur->ouvrirDialogue(new DialogueJour(*l, jour(), aujourdhui));
    const std::optional<QDate> choisi = co_await std::move(ouvert);
    if (choisi && moi)
        moi->definirJour(*choisi);
}

void EcranVentes::requeter()
{
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    // Without an agency the query and its key are both dropped. Were the key kept, returning to
    // the same agency would look unchanged and the list would stay empty.
    if (!agence) {
        delete m_ventes;
        m_ventes = nullptr;
        m_requete.reset();
        afficher();
        return;
    }
    // The key holds the date, not the instant: 09:30 and midnight of one day give the same key, so
    // choosing the day already shown does not restart the query.
    const std::pair<QString, QDate> cle{ *agence, jour() };
    if (m_requete == cle)
        return;
    // Deleting the old query also cuts its connection, so a late change cannot put another day's
    // rows in the list.
    delete m_ventes;
    m_ventes = m_fournisseurs.baseProvider().ventesDu(*agence, m_jour, this);
    m_requete = cle;
    connect(m_ventes, &RequeteVivante::change, this, &EcranVentes::afficher);
    // Called at once, without waiting for a change, so the previous day's rows do not stay under
    // the new date.
    afficher();
}

// The model is filled before the refresh because retranslate() counts its rows. A query that has
// not answered yet counts as an empty list.
void EcranVentes::afficher()
{
    if (m_ventes && m_ventes->aUneValeur())
        m_modele->remplacer(m_ventes->valeur());
    else
        m_modele->remplacer({});
    rafraichir();
}

void EcranVentes::retranslate(const L &l)
{
    const bool avecAgence = m_requete.has_value();
    const qint64 nombre = m_modele->rowCount();
    m_titre->setText(l.t(TexteCommun::ventes));
    m_sousTitre->setText(jour().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" · ")
        + l.pluriel(nombre, TexteCommun::aucunTicket, TexteCommun::unTicket, TexteCommun::nTickets));
    m_calendrier->setIcon(Icones::icone(u"calendar_month", 24, themeCourant().primaireLisible));
    libellerBoutonIcone(m_calendrier, l.t(u"Choisir le jour", u"Choose the day", u"Chagua siku"));
    m_aucune->setText(l.t(TexteCommun::aucuneVenteCeJour));
    m_aucune->setVisible(nombre == 0);
    m_vue->setVisible(nombre > 0);
    // Without an agency the screen says only that there is no sale.
    m_titre->parentWidget()->setVisible(avecAgence);
    // Tells the view to repaint the existing rows, whose state text follows the language, without
    // a reset. The test on the count is needed, since the last index would be -1 for an empty
    // list.
    if (nombre > 0)
        Q_EMIT m_modele->dataChanged(m_modele->index(0), m_modele->index(int(nombre) - 1));
}

DelegueVente::DelegueVente(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DelegueVente::~DelegueVente() = default;

// Draws the number and the total on the upper line, the time and the state on the lower one. The
// painter is shared with the view, so save() and restore() keep fonts, pens and the antialiasing
// hint from leaking into what is drawn next.
void DelegueVente::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeEntreprise &t = themeCourant();
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Dessin::carteListe(
        p, option.rect, option.state.testFlag(QStyle::State_MouseOver), option.state.testFlag(QStyle::State_HasFocus));

    const QRect zone = option.rect.adjusted(Espace::l, Espace::m, -Espace::l, -Espace::m);
    const QFont gras = police(option.font, Typo::Corps, QFont::Bold);
    const QFont petite = police(option.font, Typo::Legende);
    const QFontMetrics mg(gras, p.device());
    const QFontMetrics mp(petite, p.device());
    const QString total = index.data(RoleTotal).toString();
    const QString etat = index.data(RoleEtat).toString();
    // Width kept for the right-hand column: the wider of total and state plus 2 pixels, but at
    // most half the card. In a zone 300 wide, a total of 120 and a state of 90 give 122, while a
    // total of 200 is held to 150 and gets elided.
    const int droite = qMin(zone.width() / 2, qMax(mg.horizontalAdvance(total), mp.horizontalAdvance(etat)) + 2);
    const QRect haut(zone.left(), zone.top(), zone.width(), mg.height());
    const QRect bas(zone.left(), zone.top() + mg.height() + Espace::xs, zone.width(), mp.height());

    p.setFont(gras);
    p.setPen(t.texte);
    p.drawText(haut.adjusted(0, 0, -droite - Espace::s, 0),
        Qt::AlignLeft | Qt::AlignVCenter,
        mg.elidedText(index.data().toString(), Qt::ElideRight, haut.width() - droite - Espace::s));
    // Elided on the left, so a total that is too long loses its beginning and keeps its end.
    p.drawText(haut, Qt::AlignRight | Qt::AlignVCenter, mg.elidedText(total, Qt::ElideLeft, droite));
    p.setFont(petite);
    p.setPen(t.texteSecondaire);
    p.drawText(bas, Qt::AlignLeft | Qt::AlignVCenter, index.data(RoleHeure).toString());
    p.setPen(index.data(RoleCouleurEtat).value<QColor>());
    p.drawText(bas, Qt::AlignRight | Qt::AlignVCenter, mp.elidedText(etat, Qt::ElideRight, droite));
    p.restore();
}

// Must add up to what paint() uses: both line heights, the gap between them, and the padding above
// and below. A change to the spacing in one needs the same change in the other, or the text is
// cut. The width is 0 because the list stretches its rows to the viewport.
QSize DelegueVente::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics mg(police(option.font, Typo::Corps, QFont::Bold));
    const QFontMetrics mp(police(option.font, Typo::Legende));
    return { 0, mg.height() + mp.height() + Espace::xs + 2 * Espace::m };
}
