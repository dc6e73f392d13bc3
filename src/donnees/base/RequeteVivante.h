#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <exception>

class Base;

// A live query on the UI thread: loading, then a value or an error; change() is emitted each time
// a new result (or error) arrives. It runs again, coalesced, after every commit that touched a
// table it reads. See Vivant<T> for the value. UI thread only.
class RequeteVivante : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequeteVivante)

public:
    enum class Etat { Chargement, Valeur, Erreur };

    ~RequeteVivante() override;

    [[nodiscard]] Etat etat() const
    {
        return m_etat;
    }
    [[nodiscard]] bool enChargement() const
    {
        return m_etat == Etat::Chargement;
    }
    [[nodiscard]] bool aUneValeur() const
    {
        return m_etat == Etat::Valeur;
    }
    [[nodiscard]] bool aUneErreur() const
    {
        return m_etat == Etat::Erreur;
    }
    // The error's text and the error itself (to rethrow), when etat() is Erreur.
    [[nodiscard]] QString erreur() const
    {
        return m_erreur;
    }
    [[nodiscard]] std::exception_ptr exception() const
    {
        return m_exception;
    }
    [[nodiscard]] const QSet<QString> &tables() const
    {
        return m_tables;
    }

Q_SIGNALS:
    void change();

protected:
    RequeteVivante(Base *base, QSet<QString> tables, QObject *parent);
    // Posts one run to the worker; the run ends with recevoirValeur() or recevoirErreur().
    virtual void lancer() = 0;
    // Called on the UI thread when a run ended; false when a newer run was started instead.
    bool terminer();
    void recevoirErreur(std::exception_ptr erreur);
    void marquerValeur();
    [[nodiscard]] Base *base() const
    {
        return m_base;
    }
    // Starts the first run; called by Base once the object is complete.
    void demarrer();

private:
    friend class Base;
    // A commit touched one of our tables.
    void invalider();

    Base *m_base;
    QSet<QString> m_tables;
    Etat m_etat = Etat::Chargement;
    QString m_erreur;
    std::exception_ptr m_exception;
    bool m_enCours = false;
    bool m_aRelancer = false;
};
