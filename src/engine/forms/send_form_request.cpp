#include "engine/forms/send_form_request.h"

namespace {

SendFormRequest sendFormRequest;

}  // namespace

const SendFormRequest& CurrentSendForm() { return sendFormRequest; }

void SetSendFormRequest(SendFormRequest request) { sendFormRequest = std::move(request); }
