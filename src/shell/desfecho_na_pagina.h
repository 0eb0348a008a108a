#pragma once

struct Desfecho;
class PageHost;

// Shows an operation's messages, one after another, and forgets the prompt's code when the device
// refused it. The listing is the page's own to show.
void mostraDesfecho(PageHost& host, const Desfecho& desfecho);
