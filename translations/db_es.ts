<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>db::Connection</name>
    <message>
        <source>Sem conexão com o banco de dados. Verifique a rede e o servidor e tente novamente.</source>
        <translation>Sin conexión con la base de datos. Verifique la red y el servidor e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detalle: %1</translation>
    </message>
</context>
</TS>
