#include "toolkit/gtk/navigation/local_scheme.hpp"

#include <gio/gio.h>

#include <string>

#include "toolkit/backend/navigation/packaged_address.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& documents = *static_cast<const PackagedDocuments*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    const std::string key = packaged_key(path != nullptr ? path : "");

    std::optional<std::vector<std::uint8_t>> document;
    if (documents) document = documents(key);
    if (!document) {
        g_autoptr(GError) error =
            g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not a packaged document", key.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        return;
    }

    const auto length = static_cast<gint64>(document->size());
    g_autoptr(GBytes) bytes = g_bytes_new(document->data(), document->size());
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    // The document is served as packaged: no content-security policy or other header is added.
    const std::string type(mime_type_for(key));
    webkit_uri_scheme_request_finish(request, stream.get(), length, type.c_str());
}

void release_documents(gpointer data) {
    delete static_cast<PackagedDocuments*>(data);
}

}  // namespace

void register_local_scheme(WebKitWebContext* context, PackagedDocuments documents) {
    const std::string scheme(local_scheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve,
                                           new PackagedDocuments(std::move(documents)), release_documents);

    // The least the boot document needs: secure, so it is a secure context like a page over https; local, so
    // pages from the network can neither load nor link to packaged documents. Not CORS-enabled: nothing
    // outside the scheme may fetch from it.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_local(security, scheme.c_str());
}

}  // namespace toolkit::gtk
