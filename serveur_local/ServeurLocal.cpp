#include "ServeurLocal.h"

#include <stdexcept>

class ServeurLocal::Etat
{
public:
    int port = 0;
};

void ServeurLocal::Retenue::liberer()
{
    std::lock_guard verrou(m_mutex);
    m_liberee = true;
    m_condition.notify_all();
}

bool ServeurLocal::Retenue::attendreArrivee(std::chrono::milliseconds delai)
{
    std::unique_lock verrou(m_mutex);
    return m_condition.wait_for(verrou, delai, [this] { return m_arrivee; });
}

bool ServeurLocal::Retenue::arrivee() const
{
    std::lock_guard verrou(m_mutex);
    return m_arrivee;
}

void ServeurLocal::Retenue::retenir()
{
    std::unique_lock verrou(m_mutex);
    m_arrivee = true;
    m_condition.notify_all();
    m_condition.wait(verrou, [this] { return m_liberee; });
}

ServeurLocal::Reponse ServeurLocal::Reponse::erreur(int statut, Json corps)
{
    Reponse r;
    r.statut = statut;
    r.json = std::move(corps);
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::html(int statut, std::string page)
{
    Reponse r;
    r.statut = statut;
    r.texte = std::move(page);
    r.typeContenu = "text/html; charset=utf-8";
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::coupure()
{
    Reponse r;
    r.couper = true;
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::redirection(int statut, std::string adresse)
{
    Reponse r;
    r.statut = statut;
    r.entetes.emplace_back("Location", std::move(adresse));
    return r;
}

ServeurLocal::Reponse ServeurLocal::Reponse::octets(std::string contenu, std::string typeContenu)
{
    Reponse r;
    r.texte = std::move(contenu);
    r.typeContenu = std::move(typeContenu);
    return r;
}

ServeurLocal::Verdict ServeurLocal::Verdict::accepte()
{
    return {};
}

ServeurLocal::Verdict ServeurLocal::Verdict::refuse(Json erreur)
{
    return { Genre::refuse, std::move(erreur) };
}

ServeurLocal::Verdict ServeurLocal::Verdict::erreurServeur()
{
    return { Genre::erreurServeur, Json{ { "code", "erreur_serveur" }, { "message", "Erreur interne du serveur." } } };
}

ServeurLocal::Verdict ServeurLocal::Verdict::omis()
{
    return { Genre::omis, nullptr };
}

std::optional<std::string> ServeurLocal::RequeteRecue::entete(const std::string &) const
{
    return std::nullopt;
}

std::vector<std::string> ServeurLocal::RequeteRecue::parametre(const std::string &) const
{
    return {};
}

ServeurLocal::Json ServeurLocal::RequeteRecue::json() const
{
    return Json::parse(corps, nullptr, false);
}

ServeurLocal::ServeurLocal(int port)
    : m_etat(std::make_unique<Etat>())
{
    m_etat->port = port;
}

ServeurLocal::~ServeurLocal() = default;

int ServeurLocal::port() const
{
    return m_etat->port;
}

std::string ServeurLocal::origine() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

void ServeurLocal::scripter(const std::string &, const std::string &, Reponse) { }
std::shared_ptr<ServeurLocal::Retenue> ServeurLocal::retenir(const std::string &, const std::string &)
{
    return std::make_shared<Retenue>();
}
void ServeurLocal::definirVerdict(const std::string &, Verdict) { }
void ServeurLocal::effacerScripts() { }
std::vector<ServeurLocal::RequeteRecue> ServeurLocal::requetes() const
{
    return {};
}
std::vector<ServeurLocal::RequeteRecue> ServeurLocal::requetes(const std::string &, const std::string &) const
{
    return {};
}
std::optional<ServeurLocal::RequeteRecue> ServeurLocal::derniere(const std::string &, const std::string &) const
{
    return std::nullopt;
}
void ServeurLocal::effacerRequetes() { }
void ServeurLocal::ajouterChangement(Json) { }
void ServeurLocal::changerPrix(const std::string &, std::int64_t, const std::string &) { }
void ServeurLocal::changerTaux(const std::string &) { }
void ServeurLocal::utiliserCurseursTexte(bool) { }
void ServeurLocal::revoquerAppareil(const std::string &) { }
void ServeurLocal::suspendre(bool, std::optional<std::string>) { }
void ServeurLocal::definirDomaine(const std::string &) { }
std::string ServeurLocal::stock(const std::string &, const std::string &) const
{
    return "0";
}
std::int64_t ServeurLocal::detteClient(const std::string &) const
{
    return 0;
}
bool ServeurLocal::operationAppliquee(const std::string &) const
{
    return false;
}
ServeurLocal::Json ServeurLocal::etat() const
{
    return Json::object();
}
