<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_RFaturamentoLiquidoComissaoMotorista</name>
    <message>
        <source>Relatório de Faturamento Liquido para Comissão</source>
        <translation>Reporte de Facturación Neta para Comisión</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>à</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Viaje</translation>
    </message>
    <message>
        <source>CTe</source>
        <translation>CTe</translation>
    </message>
    <message>
        <source>Apuração</source>
        <translation>Liquidación</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehículo</translation>
    </message>
    <message>
        <source>Documento Base</source>
        <translation>Documento Base</translation>
    </message>
    <message>
        <source>Cte</source>
        <translation>Cte</translation>
    </message>
    <message>
        <source>Filtro Data</source>
        <translation>Filtro de Fecha</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Prestação Serviço</source>
        <translation>Prestación de Servicio</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Retorno</translation>
    </message>
    <message>
        <source>Modo</source>
        <translation>Modo</translation>
    </message>
    <message>
        <source>Analítico</source>
        <translation>Analítico</translation>
    </message>
    <message>
        <source>Sintético</source>
        <translation>Sintético</translation>
    </message>
    <message>
        <source>Imprimir Bônus</source>
        <translation>Imprimir Bono</translation>
    </message>
    <message>
        <source>Imprimir um Motorista por Página</source>
        <translation>Imprimir un Conductor por Página</translation>
    </message>
</context>
</TS>
