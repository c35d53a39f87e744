// Gives the core library a source of its own; its contents come from plugin_core.
