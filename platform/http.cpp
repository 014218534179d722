#include "platform/http.h"

// A first cut: requests follow.
namespace platform {

HttpClient::HttpClient(QObject *parent) : QObject(parent) {}

HttpClient::~HttpClient() = default;

void HttpClient::get(const QUrl &) {}

void HttpClient::abort() {}

} // namespace platform
