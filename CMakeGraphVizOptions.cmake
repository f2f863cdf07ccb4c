# What `cmake --graphviz` draws (docs/architecture.md): the suite's own
# libraries and programs in one graph, without Qt, zlib and the tests.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_tests$" "^private_user_main$" "^VersionStandIn$" "^IpcHelper$" "^zip_bench$"
  "^help_map_generator$" "_resources_")
