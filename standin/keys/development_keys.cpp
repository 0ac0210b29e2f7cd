#include "standin/keys/development_keys.h"

#include <stdexcept>

#include "crypto/content/secure_content_engine.h"

namespace StandIn {
namespace {

constexpr unsigned kContentVersion = 1;

std::string Encipher(std::string_view text, std::string_view privateKey) {
  SCE::SecureProperty property(SCE::kRsaAesSigned, kContentVersion);
  property.SetProperty(SCE::kExtraData, privateKey.data(), privateKey.size());
  char* content = nullptr;
  const SCE::Result result =
      SCE::SecureContentEngine::Instance()->Encrypt(property, text.data(), text.size(), &content, nullptr);
  SCE::SecureContentEngine::DestroyInstance();
  if (result != SCE::kSuccess) throw std::runtime_error("enciphering failed with " + std::to_string(result));
  return SCE::Block<char>(content).get();
}

}  // namespace

const std::string_view kCatalogPrivateKey =
    "MIICdwIBADANBgkqhkiG9w0BAQEFAASCAmEwggJdAgEAAoGBANh/CpXqp5YpTk39vfKj2VA3jCFKgoosabMItWw31EwhafbdKN+ikOEI2Cqo"
    "BFLXz4na6/Mi2TNIAn5NFv1e0MeombNTgG1HOwpdPNeOw7sBuu8ZSoEbQCq+rGCdLu9k+nKnDlEefcLGmooAtOsXiPRo1QyyI6+RpeDp7d3j"
    "PIV/AgMBAAECgYEAiaCJXDBmBQGRM+dAn0Ul2ubVADzbq3b8YsIAgyEippr/P93sI+62Zzg2IzfYN8nVt28iW9gld4Ipg50CJmPmGDt06tcw"
    "MNL5g0QJVndpiQwIOPKWxyHQrJhp686jCrUcx2gpIcVm2Mei6VtcZJHDKm7UzlACAYYSMBgZ3EkKY3ECQQDs2GuLw4rFkzDHA8OWO1U+etC1"
    "CJ5vC6UdutP3g4QpYOXwiK5A1WKnAf0CTtCb4o7Zyz3P1jft2gZmlHlUzcHFAkEA6gFRiY898c5zDAmZ3wtsjJE11bPI+/bjY9NHgPGYYg5x"
    "aZl4vzNql0vb485hFaMzRUg7LEhewNzJjU3KDH4ycwJAWwYV1wIQvDwEXAgLTBqDeV60BU9JrH26OIHL4u0thsWRuW6eIZagsnSmKxPlQnPA"
    "2N0uZUj797J6EURwmPH2zQJAVtf6bLTOZmkZ5UPC6TYSKPDTK+Y3Ftt/dFK63K3Mwcdea7RbTYpFarTqfFbhTOhuZK3z1/FbyPOnkVtnOs+y"
    "5QJBAOAfqY3NpWug7lM/oCc9pGvQxtY0rE35tD62WiRSVUdXkEzPX4CM1WTzDGKxMZUuTVR8RKR695/rasyDBhGPgkI=";

const std::string_view kInstalledFlavorPrivateKey =
    "MIICdgIBADANBgkqhkiG9w0BAQEFAASCAmAwggJcAgEAAoGBAMnBAmVdZmKxHI6cuLB1YFVGowYPd4fVLqRtItYZ15nmK7Z75Rdf6MEg7TXp"
    "C6Ds8yXo3XzHFiXQ426F40zMyxbXHgpIZkAQAUu7E3gfBZk+/EQNyrJ7JRjswHXPfELkVeb9Qkj13z69FOAUugj0+XrdpdQQD9+WM97c5jnE"
    "k2PlAgMBAAECgYA06Bpavo104AEfHNYJ4B3s/uMNWcz8n9jlYYE7J/ez8foQlpjS8mG1E49hDcXw43I3xMMgT4ztScP6Xb3ni+TNlxOFvRK4"
    "Zfvw/DQmy+SKbf3LldrVlGdWy1et/mBL5wne2xBWIdBswszZSHXytB7ZRs2xFTeOGx6LohxoOFXfGQJBAPLHKZXec+BLXdoawuGk7OI4CFtn"
    "21Bi3AYbglhlhML3SK/Mh/n0+4hbRFhW+XGOL3y4OzLRwC9EQdNO3fjvitsCQQDUveKf/kHaYde2LHiVTYMurOmgPJis56sPe0/ocSBkrCNO"
    "/ctwTYy2rqTNh1RcZg9iIpkmC0dA2j3X3kmkKig/AkEAn2FAW7L+P3E628RVy+yJ1rkSQ2+a+trrtta4a2+6CIRuo3qSifXaa1n/ND9k4reF"
    "VUtdEa/Bi0Y0MJTGBHa9oQJARSfU252TWqIjtRyPtjkUQ8AB0gzgtJQ6jzXOrAjaNt+eOrdVwpPzAg+TkxxC2CZ1KbmFf1B7QSGwqNOhrLPn"
    "kQJAZzdpRRAfHVPSSAHupXWqNkWtthLKRD0qzIFP0kOaJrxm1CLi3KDOdw0WMKaOGWfWuBXJPVhMXHCQ9WfAIB7jMA==";

std::string EncipherCatalog(std::string_view text) { return Encipher(text, kCatalogPrivateKey); }

std::string EncipherInstalledFlavor(std::string_view text) { return Encipher(text, kInstalledFlavorPrivateKey); }

}  // namespace StandIn
