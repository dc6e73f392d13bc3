#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

struct ArticleCaisse;
class ChargeurImages;
class PhotosCartes;
class QTextLayout;

// Paints the till's article cards in a QListView over a ModeleListeVivante<ArticleCaisse, QString>: the photo (the
// thumbnail's tinted square with its icon when there is none), the name on two lines, the packagings button when the
// article has other packagings, the base packaging's price and the stock line. Painting never throws: an amount the
// formatter refuses is drawn as stored. UI thread.
class DelegueCarteArticle final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueCarteArticle)

public:
    // Gap between two cards, in pixels.
    static constexpr int ecart = 12;

    DelegueCarteArticle(ChargeurImages &chargeur, QObject *parent = nullptr);
    ~DelegueCarteArticle() override;

    // What the cards need of the session: the company code for photo addresses, the main currency for prices
    // without one.
    void definirSession(const QString &codeEntreprise, const QString &devisePrincipale);

    // The card inside the view's cell, and its packagings button.
    [[nodiscard]] static QRect zoneCarte(const QRect &cellule);
    [[nodiscard]] static QRect zoneUnites(const QRect &cellule);

    // The texts of the card's price and stock lines, as painted (tests read them). Never throw.
    [[nodiscard]] QString textePrix(const ArticleCaisse &article) const;
    // Empty for a service; "Rupture" when the stock is 0 or below (`rupture` set).
    [[nodiscard]] static QString texteStock(const ArticleCaisse &article,
        const QString &libelleStock,
        const QString &libelleRupture,
        bool *rupture = nullptr);

    void definirLibelles(QString stock, QString rupture);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    // A photo arrived: the view repaints.
    void photoChargee();
    // What the cards show changed (the session's currency or code, the stock labels): the view repaints.
    void apparenceChangee();

private:
    // What the cards of one size share, drawn once per look and copied at each paint: the rounded surface with its
    // border (and the no-photo square when `sansPhoto` is not empty), or the packagings button.
    struct CleImage {
        bool bouton = false;
        bool survol = false;
        QSize taille;
        QRect sansPhoto;
        qreal ratio = 1;
        int indices = 0; // the painter's render hints
        QRgb surface = 0;
        QRgb bordure = 0;
        QRgb primaire = 0;
        bool operator==(const CleImage &) const = default;
        friend size_t qHash(const CleImage &cle, size_t graine)
        {
            return qHashMulti(graine,
                cle.bouton,
                cle.survol,
                cle.taille.width(),
                cle.taille.height(),
                cle.sansPhoto.x(),
                cle.sansPhoto.y(),
                cle.sansPhoto.width(),
                cle.sansPhoto.height(),
                cle.ratio,
                cle.indices,
                cle.surface,
                cle.bordure,
                cle.primaire);
        }
    };

    // One text of a card (name, price or stock) as cut or elided for its width, and each line as drawText lays it
    // out, made at the line's first paint: a card painted again (a search that shows it again, the pointer over it)
    // neither breaks nor shapes its texts again.
    enum class GenreTexte { Nom, Prix, Stock };
    struct CleTexte {
        QString texte;
        GenreTexte genre = GenreTexte::Nom;
        int largeur = 0;
        bool operator==(const CleTexte &) const = default;
        friend size_t qHash(const CleTexte &cle, size_t graine)
        {
            return qHashMulti(graine, cle.texte, int(cle.genre), cle.largeur);
        }
    };
    struct LigneTexte {
        QString texte;
        std::shared_ptr<QTextLayout> mise; // none: not made yet, or drawn by drawText
        QFont police; // the painter's font the layout was made in
        int dpi = 0;
        bool parDrawText = false;
    };
    using TexteCarte = std::vector<LigneTexte>;

    void peindre(QPainter &p, const QStyleOptionViewItem &option, const ArticleCaisse &article) const;
    [[nodiscard]] QPixmap image(const CleImage &cle) const;
    // The lines of a text; `couper` makes them the first time.
    template <class F>
    [[nodiscard]] std::shared_ptr<TexteCarte> texteCarte(
        GenreTexte genre, const QString &texte, int largeur, F couper) const;
    // drawText(zone, Qt::AlignLeft | Qt::AlignVCenter, ligne.texte) in the painter's font and pen.
    static void ecrire(QPainter &p, LigneTexte &ligne, const QRect &zone);

    PhotosCartes *const m_photos;
    QString m_code;
    QString m_devisePrincipale;
    QString m_libelleStock;
    QString m_libelleRupture;
    mutable QHash<CleImage, QPixmap> m_images;
    mutable QHash<CleTexte, std::shared_ptr<TexteCarte>> m_textes;
    mutable QFont m_policeTextes; // the view's font the texts were cut in
};
