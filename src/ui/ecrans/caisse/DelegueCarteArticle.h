#pragma once

#include <QStyledItemDelegate>

struct ArticleCaisse;
class ChargeurImages;
class PhotosCartes;

// Paints the till's article cards in a QListView over a ModeleListeVivante<ArticleCaisse, QString>: the photo (the
// thumbnail's tinted square with its icon when there is none), the name on two lines, the packagings button when the article has other packagings, the base
// packaging's price and the stock line. Painting never throws: an amount the formatter refuses is drawn as stored.
// UI thread.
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
    [[nodiscard]] static QString texteStock(const ArticleCaisse &article, const QString &libelleStock,
        const QString &libelleRupture, bool *rupture = nullptr);

    void definirLibelles(QString stock, QString rupture);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    // A photo arrived: the view repaints.
    void photoChargee();

private:
    void peindre(QPainter &p, const QStyleOptionViewItem &option, const ArticleCaisse &article) const;

    PhotosCartes *const m_photos;
    QString m_code;
    QString m_devisePrincipale;
    QString m_libelleStock;
    QString m_libelleRupture;
};
